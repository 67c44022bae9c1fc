#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/file_kind.h"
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
    {"adServerUrl", &DeploymentSettings::adServerUrl},
    {"primaryRewardedUnitId", &DeploymentSettings::primaryRewardedUnitId},
    {"secondaryAppId", &DeploymentSettings::secondaryAppId},
    {"secondaryAppSignature", &DeploymentSettings::secondaryAppSignature},
    {"leaderboardId", &DeploymentSettings::leaderboardId},
    {"gameServicesBaseUrl", &DeploymentSettings::gameServicesBaseUrl},
    {"analyticsBaseUrl", &DeploymentSettings::analyticsBaseUrl},
    {"storePageBase", &DeploymentSettings::storePageBase},
    {"storePackageId", &DeploymentSettings::storePackageId},
    {"developerPageUrl", &DeploymentSettings::developerPageUrl},
    {"privacyPolicyUrl", &DeploymentSettings::privacyPolicyUrl},
    {"termsUrl", &DeploymentSettings::termsUrl},
    {"makerSiteUrl", &DeploymentSettings::makerSiteUrl},
    {"walletAppStoreUrl", &DeploymentSettings::walletAppStoreUrl},
    {"walletPlayStoreUrl", &DeploymentSettings::walletPlayStoreUrl},
    {"privacyPolicyPdf", &DeploymentSettings::privacyPolicyPdf},
    {"termsPdf", &DeploymentSettings::termsPdf},
    {"legalDocumentsFolder", &DeploymentSettings::legalDocumentsFolder},
    {"walletSignUpUrl", &DeploymentSettings::walletSignUpUrl},
    {"walletHomeUrl", &DeploymentSettings::walletHomeUrl},
    {"walletLoginStorePage", &DeploymentSettings::walletLoginStorePage},
    {"walletPinStorePage", &DeploymentSettings::walletPinStorePage},
};

struct BoolField {
  const char* name;
  bool DeploymentSettings::*member;
};

constexpr BoolField kBoolFields[] = {
    {"adConsent", &DeploymentSettings::adConsent},
};

// A whole-number field and the values that make sense for it. A field with a
// default may be left out of the file; one without must be there.
struct IntField {
  const char* name;
  int DeploymentSettings::*member;
  int lo;
  int hi;
  std::optional<int> byDefault = std::nullopt;
};

constexpr IntField kIntFields[] = {
    {"httpConnectTimeoutSeconds", &DeploymentSettings::httpConnectTimeoutSeconds, 1, 300},
    {"httpStallTimeoutSeconds", &DeploymentSettings::httpStallTimeoutSeconds, 1, 600},
    {"httpRequestTimeoutSeconds", &DeploymentSettings::httpRequestTimeoutSeconds, 1, 3600, 60},
    {"connectivityCacheSeconds", &DeploymentSettings::connectivityCacheSeconds, 1, 3600},
};

// The reply cap: at least a small reply, at most what a phone can hold twice.
constexpr const char* kMaxBodyField = "httpMaxBodyBytes";
constexpr long long kMinBodyBytes = 1024;
constexpr long long kMaxBodyBytes = 64LL * 1024 * 1024;

// Addresses the game sends its sign-in to, trusts for the connection check,
// asks for adverts or opens from the house banner.
struct UrlField {
  const char* name;
  std::string DeploymentSettings::*member;
  /// A query ("?...") is allowed: the address is used as it is, never
  /// extended with a path.
  bool queryAllowed;
};

constexpr UrlField kUrlFields[] = {
    {"walletBaseUrl", &DeploymentSettings::walletBaseUrl, false},
    {"connectivityProbeUrl", &DeploymentSettings::connectivityProbeUrl, true},
    {"adServerUrl", &DeploymentSettings::adServerUrl, false},
    {"gameServicesBaseUrl", &DeploymentSettings::gameServicesBaseUrl, false},
    {"analyticsBaseUrl", &DeploymentSettings::analyticsBaseUrl, false},
};

// Pages the game hands to the system's browser: https only, so a setting can
// never make the opener launch a file or another program.
struct PageField {
  const char* name;
  std::string DeploymentSettings::*member;
  /// Empty turns the link off.
  bool emptyAllowed;
};

constexpr PageField kPageFields[] = {
    {"privacyPolicyUrl", &DeploymentSettings::privacyPolicyUrl, false},
    {"termsUrl", &DeploymentSettings::termsUrl, false},
    {"makerSiteUrl", &DeploymentSettings::makerSiteUrl, true},
    {"walletAppStoreUrl", &DeploymentSettings::walletAppStoreUrl, false},
    {"walletPlayStoreUrl", &DeploymentSettings::walletPlayStoreUrl, false},
    {"developerPageUrl", &DeploymentSettings::developerPageUrl, true},
    {"walletSignUpUrl", &DeploymentSettings::walletSignUpUrl, false},
    {"walletHomeUrl", &DeploymentSettings::walletHomeUrl, false},
    {"walletLoginStorePage", &DeploymentSettings::walletLoginStorePage, false},
    {"walletPinStorePage", &DeploymentSettings::walletPinStorePage, false},
    // The package id is appended to it: checked as the page it begins.
    {"storePageBase", &DeploymentSettings::storePageBase, false},
};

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
    // The parser reads every non-negative number as unsigned.
    inRange = v <= static_cast<unsigned long long>(hi) && static_cast<long long>(v) >= lo;
    out = static_cast<long long>(v);
  } else {
    out = it->get<long long>();
    inRange = out >= lo && out <= hi;
  }
  if (!inRange) {
    problem = fmt::format("is out of range (accepted: {} to {})", lo, hi);
    return false;
  }
  return true;
}

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// "https://host[:port][/path][?query]" with a host of letters, digits, dots
// and dashes (or a bracketed IPv6 address) and nothing that changes where the
// request goes: no user part, no fragment, no spaces or control characters.
std::string UrlProblem(const std::string& url, bool queryAllowed) {
  static constexpr std::string_view kScheme = "https://";
  if (url.empty()) return "is empty (an https:// address is needed)";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return "must start with https://";
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      return "must not hold spaces or control characters";
    }
  }
  if (url.find('#') != std::string::npos) return "must not hold a fragment (#)";
  if (!queryAllowed && url.find('?') != std::string::npos) return "must not hold a query (?)";
  std::string_view rest = std::string_view(url).substr(kScheme.size());
  std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
  if (authority.find('@') != std::string_view::npos) return "must not hold a user name (@)";
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    if (close == std::string_view::npos) return "has a malformed host";
    std::string_view inside = host.substr(1, close - 1);
    bool ipv6 = !inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
    if (!ipv6) return "has a malformed host";
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "has a malformed host";
    if (!after.empty()) port = after.substr(1);
    if (after.size() == 1) return "has a malformed port";
  } else {
    size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      if (port.empty()) return "has a malformed port";
      host = host.substr(0, colon);
    }
    if (host.empty()) return "has no host";
    if (!std::all_of(host.begin(), host.end(), IsHostChar) || host.front() == '.' ||
        host.front() == '-' || host.find("..") != std::string_view::npos) {
      return "has a malformed host";
    }
  }
  if (!port.empty()) {
    int n = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    if (ec != std::errc() || end != port.data() + port.size() || n < 1 || n > 65535) {
      return "has a malformed port (accepted: 1 to 65535)";
    }
  }
  return {};
}

// Ids that go into request paths and file names: a short run of letters,
// digits, ".", "_" and "-", never a path of its own.
struct IdField {
  const char* name;
  std::string DeploymentSettings::*member;
};

constexpr IdField kIdFields[] = {
    {"leaderboardId", &DeploymentSettings::leaderboardId},
    {"privacyPolicyPdf", &DeploymentSettings::privacyPolicyPdf},
    {"termsPdf", &DeploymentSettings::termsPdf},
};

std::string IdProblem(const std::string& id) {
  if (id.empty() || id.size() > 64) return "must hold 1 to 64 characters";
  if (id.front() == '.') return "must not start with a dot";
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return "may hold only letters, digits, \".\", \"_\" and \"-\"";
  }
  return {};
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
  if (std::string problem = engine::RegularFileProblem(path); !problem.empty()) {
    return fail(problem);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail("cannot be read");

  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    // Not only syntax: a number too large for any type is refused here too.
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
  for (const BoolField& f : kBoolFields) {
    auto it = root.find(f.name);
    if (it == root.end()) return fieldFail(f.name, "is missing");
    if (!it->is_boolean()) return fieldFail(f.name, "must be true or false");
    loaded.*f.member = it->get<bool>();
  }
  std::string problem;
  long long v = 0;
  for (const IntField& f : kIntFields) {
    if (f.byDefault && !root.contains(f.name)) {
      loaded.*f.member = *f.byDefault;
      continue;
    }
    if (!ReadInteger(root, f.name, f.lo, f.hi, v, problem)) return fieldFail(f.name, problem);
    loaded.*f.member = static_cast<int>(v);
  }
  if (!ReadInteger(root, kMaxBodyField, kMinBodyBytes, kMaxBodyBytes, v, problem)) {
    return fieldFail(kMaxBodyField, problem);
  }
  loaded.httpMaxBodyBytes = static_cast<long>(v);
  for (const UrlField& f : kUrlFields) {
    std::string urlProblem = UrlProblem(loaded.*f.member, f.queryAllowed);
    if (!urlProblem.empty()) return fieldFail(f.name, urlProblem);
  }

  for (const PageField& f : kPageFields) {
    const std::string& url = loaded.*f.member;
    if (url.empty() && f.emptyAllowed) continue;
    std::string urlProblem = UrlProblem(url, true);
    if (!urlProblem.empty()) return fieldFail(f.name, urlProblem);
  }
  for (const IdField& f : kIdFields) {
    std::string idProblem = IdProblem(loaded.*f.member);
    if (!idProblem.empty()) return fieldFail(f.name, idProblem);
  }

  // The CA file is named relative to the settings file, so a checkout works
  // from any current folder.
  if (!loaded.caFile.empty()) {
    std::filesystem::path ca(loaded.caFile);
    if (ca.is_relative()) {
      std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
      loaded.caFile = (folder / ca).lexically_normal().string();
    }
    // A missing CA file would only show as every request failing later.
    if (!std::filesystem::is_regular_file(loaded.caFile, ec)) {
      return fieldFail("caFile", "names no file: " + loaded.caFile);
    }
  }
  out = std::move(loaded);
  error.clear();
  return true;
}

}  // namespace platform
