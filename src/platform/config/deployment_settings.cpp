#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/config/deployment_settings_loader.h"

namespace platform {
namespace {

using nlohmann::json;

struct StringField {
  const char* name;
  std::string DeploymentSettings::*member;
};

constexpr StringField kStringFields[] = {
    {"walletBaseUrl", &DeploymentSettings::walletBaseUrl},
    {"appBundleId", &DeploymentSettings::appBundleId},
    {"caFile", &DeploymentSettings::caFile},
    {"connectivityProbeUrl", &DeploymentSettings::connectivityProbeUrl},
    {"primaryRewardedUnitId", &DeploymentSettings::primaryRewardedUnitId},
    {"secondaryAppId", &DeploymentSettings::secondaryAppId},
    {"secondaryAppSignature", &DeploymentSettings::secondaryAppSignature},
    {"leaderboardId", &DeploymentSettings::leaderboardId},
    {"storePageBase", &DeploymentSettings::storePageBase},
    {"storePackageId", &DeploymentSettings::storePackageId},
    {"developerPageUrl", &DeploymentSettings::developerPageUrl},
    {"privacyPolicyUrl", &DeploymentSettings::privacyPolicyUrl},
    {"termsUrl", &DeploymentSettings::termsUrl},
    {"walletSignUpUrl", &DeploymentSettings::walletSignUpUrl},
    {"walletHomeUrl", &DeploymentSettings::walletHomeUrl},
};

struct IntField {
  const char* name;
  int DeploymentSettings::*member;
};

constexpr IntField kIntFields[] = {
    {"httpConnectTimeoutSeconds", &DeploymentSettings::httpConnectTimeoutSeconds},
    {"httpStallTimeoutSeconds", &DeploymentSettings::httpStallTimeoutSeconds},
    {"connectivityCacheSeconds", &DeploymentSettings::connectivityCacheSeconds},
};

constexpr const char* kMaxBodyField = "httpMaxBodyBytes";

// Reads an integer field within [lo, hi]; a float, a text or an out-of-range
// number is refused rather than rounded or cut.
bool ReadInteger(const json& root, const char* name, long long lo, long long hi, long long& out,
                 std::string& problem) {
  auto it = root.find(name);
  if (it == root.end()) {
    problem = "is missing";
    return false;
  }
  if (!it->is_number_integer()) {
    problem = "must be an integer";
    return false;
  }
  bool inRange;
  if (it->is_number_unsigned()) {
    auto v = it->get<unsigned long long>();
    inRange = v <= static_cast<unsigned long long>(hi);
    out = static_cast<long long>(v);
  } else {
    out = it->get<long long>();
    inRange = out >= lo && out <= hi;
  }
  if (!inRange) {
    problem = "is out of range";
    return false;
  }
  return true;
}

}  // namespace

bool LoadDeploymentSettings(const std::string& path, DeploymentSettings& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "deployment settings " + path + ": " + what;
    return false;
  };
  auto fieldFail = [&](const char* field, const std::string& problem) {
    return fail("field \"" + std::string(field) + "\" " + problem);
  };

  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("no such file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail("cannot be read");

  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    return fail(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) return fail("must hold a JSON object");

  DeploymentSettings loaded;
  for (const StringField& f : kStringFields) {
    auto it = root.find(f.name);
    if (it == root.end()) return fieldFail(f.name, "is missing");
    if (!it->is_string()) return fieldFail(f.name, "must be a text");
    loaded.*f.member = it->get<std::string>();
  }
  std::string problem;
  long long v = 0;
  for (const IntField& f : kIntFields) {
    if (!ReadInteger(root, f.name, INT_MIN, INT_MAX, v, problem)) return fieldFail(f.name, problem);
    loaded.*f.member = static_cast<int>(v);
  }
  if (!ReadInteger(root, kMaxBodyField, LONG_MIN, LONG_MAX, v, problem)) {
    return fieldFail(kMaxBodyField, problem);
  }
  loaded.httpMaxBodyBytes = static_cast<long>(v);

  // The CA file is named relative to the settings file, so a checkout works
  // from any current folder.
  if (!loaded.caFile.empty()) {
    std::filesystem::path ca(loaded.caFile);
    if (ca.is_relative()) {
      std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
      loaded.caFile = (folder / ca).lexically_normal().string();
    }
  }
  out = std::move(loaded);
  error.clear();
  return true;
}

}  // namespace platform
