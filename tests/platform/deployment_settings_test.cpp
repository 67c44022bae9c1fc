/*
 * Runs the deployment settings loader over files on disk and checks the returned flag, the
 * filled-in struct and the error text together. Most tests parse the local development file as
 * JSON, change a field or more, write the result into a temporary folder and load that copy. A
 * load that must fail has to return false with a message that says what is wrong, and the tables
 * pair each bad input with a piece of that message. The remaining tests cover paths that are not
 * plain files, the edges of the accepted ranges and the legal links in the shipped settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/config/deployment_settings_loader.h"
#include "platform/test_support.h"

namespace {

using nlohmann::json;
using platform::DeploymentSettings;
using platform::LoadDeploymentSettings;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

// Built from the source directory macro, so the tests find the file without relying on the working
// directory.
const std::string kLocalDev = std::string(NIMBORA_SOURCE_DIR) + "/config/local-dev.json";

TEST(DeploymentSettings, LocalDevelopmentFileLoadsWithItsCaResolvedBesideIt) {
  DeploymentSettings s;
  std::string error;
  ASSERT_TRUE(LoadDeploymentSettings(kLocalDev, s, error)) << error;
  EXPECT_EQ(s.walletBaseUrl, "https://127.0.0.1:8443");
  EXPECT_EQ(s.appBundleId, "games.brackenfold.nimbora");
  // Paths compare element by element, without looking at the disk, so the loader has to return the
  // CA path with its dot segments already folded. The CA must also exist before this test runs,
  // because a caFile that names no file is refused.
  EXPECT_EQ(fs::path(s.caFile),
            (fs::path(NIMBORA_SOURCE_DIR) / "build/wallet-dev/ca.crt").lexically_normal());
  EXPECT_EQ(s.httpConnectTimeoutSeconds, 10);
  EXPECT_EQ(s.httpStallTimeoutSeconds, 30);
  EXPECT_EQ(s.httpRequestTimeoutSeconds, 60);
  EXPECT_EQ(s.httpMaxBodyBytes, 1024 * 1024);
  EXPECT_EQ(s.connectivityProbeUrl, "https://127.0.0.1:8443/api/v1/ping");
  EXPECT_EQ(s.connectivityCacheSeconds, 5);
  // The two fields are joined with nothing between them, so the base has to carry everything up to
  // the package id, including "id=".
  EXPECT_EQ(s.storePageBase + s.storePackageId,
            "https://play.google.com/store/apps/details?id=games.brackenfold.nimbora");
  EXPECT_TRUE(error.empty());
}

TEST(DeploymentSettings, AbsoluteAndEmptyCaFileAreKeptAsWritten) {
  TempDir dir("deploy-ca");
  json doc = json::parse(ReadBytes(kLocalDev));
  const std::string absoluteCa = dir.File("ca.crt");
  // The file has to exist for the load to succeed, but its text is no certificate: the loader does
  // not parse it.
  WriteBytes(absoluteCa, "not checked here");
  // An absolute path must not be joined to the settings folder, and an empty one must stay empty
  // instead of turning into that folder's path.
  for (const std::string& ca : {absoluteCa, std::string()}) {
    doc["caFile"] = ca;
    const std::string path = dir.File("settings.json");
    WriteBytes(path, doc.dump());
    DeploymentSettings s;
    std::string error;
    ASSERT_TRUE(LoadDeploymentSettings(path, s, error)) << error;
    EXPECT_EQ(s.caFile, ca);
  }
}

// One way to spoil a settings file. The edit function takes the document by value, so each case
// changes its own copy and the shared valid one stays whole.
struct BadFile {
  const char* name;
  // Builds the file's text from the valid document; nullptr: no file at all.
  std::function<std::string(json)> text;
  // Only a piece of the message is matched; the file path is checked separately in the loop.
  const char* expectedFragment;
};

TEST(DeploymentSettings, RefusesBrokenFilesNamingTheFileAndTheField) {
  TempDir dir("deploy-bad");
  // caFile is left as it is here, although the temporary folder has no CA at that place. The fault
  // of each case must therefore be reported even when the CA would not be found either.
  const json valid = json::parse(ReadBytes(kLocalDev));
  const std::vector<BadFile> cases = {
      {"missing file", nullptr, "no such file"},
      {"malformed JSON", [](json) { return std::string("{\"walletBaseUrl\": "); },
       "not valid JSON"},
      {"not an object", [](json) { return std::string("[1, 2]"); }, "JSON object"},
      {"missing text field",
       [](json j) {
         j.erase("walletBaseUrl");
         return j.dump();
       },
       "\"walletBaseUrl\" is missing"},
      {"missing integer field",
       [](json j) {
         j.erase("httpMaxBodyBytes");
         return j.dump();
       },
       "\"httpMaxBodyBytes\" is missing"},
      {"number as text",
       [](json j) {
         // Text that reads as a number is still refused; the loader does not convert it.
         j["httpConnectTimeoutSeconds"] = "10";
         return j.dump();
       },
       "\"httpConnectTimeoutSeconds\" must be an integer"},
      {"fraction for integer",
       [](json j) {
         // Cutting 1.5 down to 1 would give a value inside the accepted range of 1 to 3600, so the
         // fraction has to be caught by type.
         j["connectivityCacheSeconds"] = 1.5;
         return j.dump();
       },
       "\"connectivityCacheSeconds\" must be an integer"},
      {"integer too large",
       [](json j) {
         // Above 2147483647, the largest 32-bit int. Narrowed without a check, it would wrap to
         // -1294967296.
         j["httpStallTimeoutSeconds"] = 3000000000LL;
         return j.dump();
       },
       "\"httpStallTimeoutSeconds\" is out of range"},
      {"missing CA file",
       [](json j) {
         // A relative name, looked up beside the settings file in the temporary folder, where
         // nothing has created it.
         j["caFile"] = "no-such-ca.crt";
         return j.dump();
       },
       "\"caFile\" names no file"},
      {"leaderboard id with a path in it",
       [](json j) {
         j["leaderboardId"] = "board/../../wallet";
         return j.dump();
       },
       "\"leaderboardId\" may hold only letters, digits"},
      {"empty PDF name",
       [](json j) {
         j["termsPdf"] = "";
         return j.dump();
       },
       "\"termsPdf\" must hold 1 to 64 characters"},
      {"number for text",
       [](json j) {
         j["caFile"] = 5;
         return j.dump();
       },
       "\"caFile\" must be a text"},
      {"null for text",
       [](json j) {
         // The key is present but null, which counts as a wrong type and not as a missing field.
         j["storePageBase"] = nullptr;
         return j.dump();
       },
       "\"storePageBase\" must be a text"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a file name of its own, so the "missing file" case cannot pick up a file
    // written by another.
    const std::string path = dir.File(std::string(c.name) + ".json");
    // A std::function made from nullptr tests as false, so that case writes nothing.
    if (c.text) WriteBytes(path, c.text(valid));

    DeploymentSettings s;
    // A marker that shows whether a failed load wrote to the output. Many cases have a valid
    // walletBaseUrl, so copying fields over one by one before the fault is found would replace it.
    s.walletBaseUrl = "untouched";
    std::string error;
    EXPECT_FALSE(LoadDeploymentSettings(path, s, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expectedFragment), std::string::npos) << error;
    EXPECT_EQ(s.walletBaseUrl, "untouched");
  }
}

// A settings path that names no plain file says what is there instead, and
// never reads a pipe or a device.
TEST(DeploymentSettings, APathThatIsNoPlainFileIsNamedAsWhatItIs) {
  TempDir dir("deploy-kind");
  const std::string folder = dir.File("settings-folder");
  fs::create_directory(folder);
  const std::string fifo = dir.File("settings-fifo");
  // Opening a pipe for plain reading blocks until something opens it for writing, and nothing here
  // does. A loader that opened the path before checking its kind would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* expected;
  } cases[] = {
      {folder, "is a folder, not a file"},
      {fifo, "is a pipe, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {"", "no file named"},
  };
  for (const auto& c : cases) {
    DeploymentSettings s;
    std::string error;
    EXPECT_FALSE(LoadDeploymentSettings(c.path, s, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << ": " << error;
  }
}

// Every settings file the game ships points its legal links at the maker's
// pages under their published paths.
TEST(DeploymentSettings, ShippedFilesNameTheLegalPagesByTheirPaths) {
  for (const char* name : {"local-dev.json", "release.json"}) {
    SCOPED_TRACE(name);
    const json doc = json::parse(ReadBytes(std::string(NIMBORA_SOURCE_DIR) + "/config/" + name));
    // at() throws when a key is absent, and so does the conversion when the value is not text, so
    // either one fails the test.
    const std::string privacy = doc.at("privacyPolicyUrl"), terms = doc.at("termsUrl");
    // Only the end of the address is compared, closing slash included; the host is left open.
    EXPECT_TRUE(privacy.ends_with("/games-privacy-policy/")) << privacy;
    EXPECT_TRUE(terms.ends_with("/game-terms-and-conditions/")) << terms;
  }
}

// Values of the right type that no deployment can mean: each is refused with
// the field and what it accepts, before anything starts.
TEST(DeploymentSettings, RefusesValuesOutsideTheirSensibleRange) {
  TempDir dir("deploy-range");
  json valid = json::parse(ReadBytes(kLocalDev));
  valid["caFile"] = "";  // the copy's folder has no CA beside it
  struct Case {
    const char* field;
    // Held as JSON so that one table can carry integers, texts and booleans, and a value of the
    // wrong type can be tried as well.
    json value;
    const char* expectedFragment;
  };
  // The accepted range is spelled out in the first row of a numeric field and shortened in its
  // later rows. Several rows sit just outside a limit, such as 0 where the range starts at 1.
  const std::vector<Case> cases = {
      {"httpStallTimeoutSeconds", 0, "is out of range (accepted: 1 to 600)"},
      {"httpStallTimeoutSeconds", -3, "is out of range"},
      {"httpConnectTimeoutSeconds", -1, "is out of range (accepted: 1 to 300)"},
      {"httpConnectTimeoutSeconds", 2147483647, "is out of range"},
      {"httpRequestTimeoutSeconds", 0, "is out of range (accepted: 1 to 3600)"},
      {"httpMaxBodyBytes", -1, "is out of range (accepted: 1024 to 67108864)"},
      {"httpMaxBodyBytes", 0, "is out of range"},
      {"httpMaxBodyBytes", 100LL * 1024 * 1024, "is out of range"},
      {"connectivityCacheSeconds", 0, "is out of range (accepted: 1 to 3600)"},
      {"connectivityCacheSeconds", -5, "is out of range"},
      {"walletBaseUrl", "http://127.0.0.1:8443", "must start with https://"},
      {"walletBaseUrl", "", "is empty"},
      {"walletBaseUrl", "https://", "has no host"},
      {"walletBaseUrl", "https://:8443", "has no host"},
      {"walletBaseUrl", "https://wallet example", "spaces"},
      {"walletBaseUrl", "https://127.0.0.1:99999", "malformed port"},
      {"walletBaseUrl", "https://127.0.0.1:", "malformed port"},
      {"walletBaseUrl", "https://evil.test@127.0.0.1", "user name"},
      {"walletBaseUrl", "https://127.0.0.1/?a=b", "query"},
      {"walletBaseUrl", "https://wallet_host!/", "malformed host"},
      {"connectivityProbeUrl", "ftp://127.0.0.1/ping", "must start with https://"},
      {"gameServicesBaseUrl", "https://127.0.0.1:8443/?x", "query"},
      {"analyticsBaseUrl", "", "is empty"},
      {"makerSiteUrl", "file:///etc/passwd", "must start with https://"},
      {"walletPlayStoreUrl", "", "is empty"},
      {"connectivityProbeUrl", "https://127.0.0.1/ping#top", "fragment"},
      {"connectivityProbeUrl", "https://[::1/ping", "malformed host"},
      {"adServerUrl", "http://127.0.0.1:8443", "must start with https://"},
      {"adServerUrl", "", "is empty"},
      {"walletAppStoreUrl", "market://details?id=x", "must start with https://"},
      // Pages handed to the system's opener: never a file, a script or a program.
      {"developerPageUrl", "file:///etc/passwd", "must start with https://"},
      {"walletSignUpUrl", "javascript:alert(1)", "must start with https://"},
      {"walletHomeUrl", "/usr/bin/xterm", "must start with https://"},
      {"walletLoginStorePage", "", "is empty"},
      {"walletPinStorePage", "http://store.example/wallet", "must start with https://"},
      {"storePageBase", "market://details?id=", "must start with https://"},
      {"adConsent", "yes", "must be true or false"},
      {"adConsent", 1, "must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    // A fresh copy for each row, so exactly one field is wrong at a time and the message can only
    // be about that one.
    json doc = valid;
    doc[c.field] = c.value;
    const std::string path = dir.File("settings.json");
    WriteBytes(path, doc.dump());
    DeploymentSettings s;
    std::string error;
    EXPECT_FALSE(LoadDeploymentSettings(path, s, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + std::string(c.field) + "\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.expectedFragment), std::string::npos) << error;
    // The message has to stay on one line, whatever value was refused.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(DeploymentSettings, AcceptsTheEdgesOfEachRangeAndDefaultsTheRequestDeadline) {
  TempDir dir("deploy-edges");
  json doc = json::parse(ReadBytes(kLocalDev));
  doc["caFile"] = "";
  // With the key gone, the 60 checked below has to come from the loader's default. This is the one
  // deadline shown to be optional; a missing httpMaxBodyBytes is refused.
  doc.erase("httpRequestTimeoutSeconds");
  // The four limits touch both ends of their ranges: 1 of 1 to 300, 600 of 1 to 600, 1024 of 1024
  // to 67108864, and 3600 of 1 to 3600.
  doc["httpConnectTimeoutSeconds"] = 1;
  doc["httpStallTimeoutSeconds"] = 600;
  doc["httpMaxBodyBytes"] = 1024;
  doc["connectivityCacheSeconds"] = 3600;
  doc["walletBaseUrl"] = "https://wallet.example.com";
  // A bracketed IPv6 host, a port and a query are all fine for the probe, whereas a query is
  // refused for the wallet and game services bases.
  doc["connectivityProbeUrl"] = "https://[::1]:8443/generate_204?x=1";
  doc["makerSiteUrl"] = "";      // the splash link does nothing
  doc["developerPageUrl"] = "";  // "more games" does nothing
  const std::string path = dir.File("settings.json");
  WriteBytes(path, doc.dump());
  DeploymentSettings s;
  std::string error;
  ASSERT_TRUE(LoadDeploymentSettings(path, s, error)) << error;
  EXPECT_EQ(s.httpRequestTimeoutSeconds, 60);
  EXPECT_EQ(s.httpMaxBodyBytes, 1024);
  EXPECT_EQ(s.connectivityProbeUrl, "https://[::1]:8443/generate_204?x=1");
}

}  // namespace
