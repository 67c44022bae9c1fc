// Sessions played by the bot against the local services over TLS, recorded,
// then replayed with no server running: the replay ends with the same report
// byte for byte, opens no connection, and the recording holds no password,
// PIN or credential and is readable by its owner alone.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/test_support.h"
#include "replay/program_run.h"
#include "wallet/local_server.h"
#include "wallet_server.h"

namespace {

using replay_test::Outcome;
using replay_test::ProgramRun;
using replay_test::RunNimbora;
using testing_support::ReadBytes;
using testing_support::TempDir;

const std::string kSessions = std::string(NIMBORA_SOURCE_DIR) + "/tests/replay/sessions/";
constexpr const char* kEmail = "replay.player@example.test";
constexpr const char* kPassword = "Correct-Horse-Battery-77";
constexpr const char* kPin = "4821";

/// The local services with both ad networks filling every request at once
/// with a short video, and a funded wallet account.
class Services {
 public:
  explicit Services(const TempDir& dir) {
    walletdev::WalletServerOptions options = testsupport::TestServerOptions(dir.File("wallet.db"));
    options.keepAliveSeconds = 1;
    options.ads.primary.videoSeconds = options.ads.secondary.videoSeconds = 2.0;
    server_ = std::make_unique<walletdev::WalletServer>(options);
    server_->db().EnsureAccount(kEmail, kPassword, std::atoi(kPin), 1000);
    port_ = runner_.Start([this] { return server_->Bind(0); }, [this] { server_->Serve(); },
                          [this] { return server_->IsRunning(); }, [this] { server_->Stop(); });
  }
  int port() const { return port_; }
  int64_t balance() const { return server_->db().FindAccount(kEmail)->balance; }
  void Stop() { runner_.Stop(); }

 private:
  std::unique_ptr<walletdev::WalletServer> server_;
  testsupport::BackgroundServer runner_;
  int port_ = 0;
};

/// offline.json with every service at `port` and the test CA.
std::string WriteSettings(const TempDir& dir, int port) {
  nlohmann::json settings =
      nlohmann::json::parse(ReadBytes(kSessions + "offline.json"), nullptr, false);
  const std::string dead = "https://127.0.0.1:9",
                    live = "https://127.0.0.1:" + std::to_string(port);
  for (auto& [key, value] : settings.items()) {
    if (value.is_string() && value.get<std::string>().rfind(dead, 0) == 0) {
      value = live + value.get<std::string>().substr(dead.size());
    }
  }
  settings["caFile"] = testsupport::TrustedCerts().caFile;
  const std::string path = dir.File("settings.json");
  testing_support::WriteBytes(path, settings.dump(2) + "\n");
  return path;
}

/// A plain socket listening where the services were: any connection the
/// replay opens waits in its queue.
class Listener {
 public:
  explicit Listener(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listening_ =
        ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && ::listen(fd_, 16) == 0;
  }
  ~Listener() { ::close(fd_); }
  bool listening() const { return listening_; }
  int Accepted() const {
    int n = 0;
    for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0; ++n) ::close(c);
    return n;
  }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

struct Session {
  std::string name;
  std::string flags;
  int frames;
  /// What the recorded run must have done for the session to show anything.
  std::function<void(const nlohmann::json& report, int64_t balance)> check;
};

void PrintTo(const Session& s, std::ostream* out) {
  *out << s.name;
}

class RecordedAgainstServices : public testing::TestWithParam<Session> {};

TEST_P(RecordedAgainstServices, ReplaysToTheSameReportWithNoServer) {
  const Session& s = GetParam();
  TempDir dir("answers-" + s.name);
  const std::string rec = dir.File("session.rec");
  auto services = std::make_unique<Services>(dir);
  const int port = services->port();
  const std::string settings = WriteSettings(dir, port);
  setenv("NIMBORA_BOT_WALLET_EMAIL", kEmail, 1);
  setenv("NIMBORA_BOT_WALLET_PASSWORD", kPassword, 1);
  setenv("NIMBORA_BOT_WALLET_PIN", kPin, 1);
  const ProgramRun live =
      RunNimbora("--scene Main --config '" + settings + "' --data-dir '" + dir.File("live") +
                 "' --bot " + s.flags + " --seed 21 --frames " + std::to_string(s.frames) +
                 " --record '" + rec + "' --report '" + dir.File("live.json") + "'");
  unsetenv("NIMBORA_BOT_WALLET_EMAIL");
  unsetenv("NIMBORA_BOT_WALLET_PASSWORD");
  unsetenv("NIMBORA_BOT_WALLET_PIN");
  ASSERT_EQ(live.exitCode, 0) << live.output;
  const nlohmann::json recorded = Outcome(dir.File("live.json"));
  s.check(recorded, services->balance());
  services->Stop();
  services.reset();

  // The recording: the owner's alone, and nothing secret in it.
  struct stat st {};
  ASSERT_EQ(::stat(rec.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string file = ReadBytes(rec);
  EXPECT_EQ(file.find(kPassword), std::string::npos);
  EXPECT_EQ(file.find(kPin), std::string::npos);
  // The sign-in reply is there, its token not (the line quotes the body).
  EXPECT_EQ(file.find(R"(\"token\":\"redacted\")") != std::string::npos,
            recorded["wallet_exchanges_accepted"] > 0);

  // The replay, with nothing but a bare socket where the services were.
  Listener listener(port);
  ASSERT_TRUE(listener.listening());
  const ProgramRun replay =
      RunNimbora("--scene Main --config '" + settings + "' --data-dir '" + dir.File("replay") +
                 "' --replay '" + rec + "' --report '" + dir.File("replay.json") + "' --record '" +
                 dir.File("again.rec") + "'");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(listener.Accepted(), 0) << "the replay connected to the services' address";
  EXPECT_EQ(Outcome(dir.File("replay.json")).dump(2), recorded.dump(2));
  EXPECT_EQ(replay.output.find("parted from"), std::string::npos) << replay.output;
  // Recorded again, the replay is the same session: the same input, and
  // every answer served on the frame it came on.
  EXPECT_EQ(ReadBytes(dir.File("again.rec")), file);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedAgainstServices,
                         testing::Values(
                             // Signs in (typing the password), exchanges 50 on the PIN keypad,
                             // then plays Classic.
                             Session{"exchange", "--bot-mode shop", 1500,
                                     [](const nlohmann::json& report, int64_t balance) {
                                       EXPECT_EQ(report["wallet_exchanges_accepted"], 1);
                                       EXPECT_GT(report["stars_from_exchanges"].get<int>(), 0);
                                       EXPECT_EQ(balance, 950);
                                     }},
                             // Lets the rocket be hit, watches a rewarded video and plays on.
                             Session{"continue", "--bot-mode continue", 3600,
                                     [](const nlohmann::json& report, int64_t) {
                                       EXPECT_GE(report["continues_granted"].get<int>(), 1);
                                       EXPECT_GE(report["adverts_primary"].get<int>() +
                                                     report["adverts_secondary"].get<int>(),
                                                 1);
                                     }}),
                         [](const testing::TestParamInfo<Session>& info) {
                           return info.param.name;
                         });

}  // namespace
