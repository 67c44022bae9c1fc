// The seams where answers from outside enter, driven by a replay's answer
// player: requests are ended with the recorded replies on their frames, the
// connectivity takes the recorded probe answers and network state, and no
// byte goes to the address the requests name.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "app/replay/answer_player.h"
#include "engine/engine.h"
#include "platform/connectivity/connectivity.h"
#include "platform/http/http_client.h"
#include "wallet/tls_test_support.h"

namespace {

using app::RecordedAnswer;

RecordedAnswer Http(int64_t frame, uint64_t serial, std::string path, long status, std::string body,
                    std::string error = "") {
  RecordedAnswer a;
  a.frame = frame;
  a.serial = serial;
  a.http.path = std::move(path);
  a.http.status = status;
  a.http.body = std::move(body);
  a.http.error = std::move(error);
  a.http.reachedHost = true;
  return a;
}

RecordedAnswer Other(int64_t frame, RecordedAnswer::Kind kind, bool ok, std::string error = "") {
  RecordedAnswer a;
  a.frame = frame;
  a.kind = kind;
  a.ok = ok;
  a.error = std::move(error);
  return a;
}

/// A TLS peer that counts every request it is sent.
class CountingPeer {
 public:
  CountingPeer() {
    auto count = [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content("{}", "application/json");
    };
    peer_.server().Get(".*", count);
    peer_.server().Post(".*", count);
    peer_.Start();
  }
  std::string base() const { return peer_.base(); }
  std::atomic<int> requests{0};

 private:
  testsupport::TlsPeer peer_{testsupport::TrustedCerts()};
};

class AnswerSeams : public testing::Test {
 protected:
  AnswerSeams() : engine_(engine::EngineOptions{}) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(1.0 / 60.0);
  }

  CountingPeer peer_;
  engine::Engine engine_;
};

TEST_F(AnswerSeams, RequestsAreEndedWithTheRecordedRepliesOnTheirFrames) {
  platform::HttpClientOptions options;
  options.caFile = testsupport::TrustedCerts().caFile;
  platform::HttpClient http(options);
  engine_.AddSystem(&http);
  app::AnswerPlayer player(engine_, {Http(2, 1, "/a", 200, "one"), Http(2, 3, "/c", 200, "late"),
                                     Http(4, 2, "/b", 503, "busy", "HTTP error 503")});
  http.SetAnswerTap(&player);

  auto a = http.Get(peer_.base() + "/a?x=1");
  auto b = http.PostForm(peer_.base() + "/b", {{"pin", "1234"}});
  auto c = http.Get(peer_.base() + "/c");
  auto refused = http.Get("http://127.0.0.1:1/d");
  EXPECT_EQ(a->serial(), 1u);
  EXPECT_EQ(b->serial(), 2u);
  EXPECT_EQ(c->serial(), 3u);
  EXPECT_TRUE(refused->failed()) << "refused here as in any run, not numbered";
  EXPECT_EQ(refused->serial(), 0u);
  c->Cancel();  // dropped as in the recorded run: its answer finds no request

  Frames(1);
  EXPECT_FALSE(a->done());
  Frames(1);
  ASSERT_TRUE(a->ok());
  EXPECT_EQ(a->status(), 200);
  EXPECT_EQ(a->body(), "one");
  EXPECT_TRUE(a->reachedHost());
  EXPECT_EQ(c->error(), "cancelled");
  EXPECT_FALSE(b->done());
  Frames(1);
  EXPECT_FALSE(b->done());
  Frames(1);
  ASSERT_TRUE(b->failed());
  EXPECT_EQ(b->status(), 503);
  EXPECT_EQ(b->body(), "busy");
  EXPECT_EQ(b->error(), "HTTP error 503");
  EXPECT_EQ(player.unserved(), 0u);

  // A request with no recorded answer stays open: nothing goes out for it.
  auto unanswered = http.Get(peer_.base() + "/e");
  Frames(30);
  EXPECT_FALSE(unanswered->done());
  EXPECT_EQ(peer_.requests.load(), 0);
  engine_.RemoveSystem(&http);
}

TEST_F(AnswerSeams, TheConnectivityTakesTheRecordedProbeAnswersAndNetwork) {
  platform::HttpClientOptions options;
  options.caFile = testsupport::TrustedCerts().caFile;
  platform::HttpClient http(options);
  using Kind = RecordedAnswer::Kind;
  app::AnswerPlayer player(
      engine_,
      {Other(1, Kind::kNetwork, false), Other(3, Kind::kProbe, false, "no data from the server"),
       Other(100, Kind::kNetwork, true), Other(160, Kind::kProbe, true)});
  platform::Connectivity connectivity(http, peer_.base() + "/api/v1/ping", 5.0,
                                      player.MakeDeviceNetwork());
  connectivity.SetAnswerTap(&player);
  http.SetAnswerTap(&player);
  engine_.AddSystem(&connectivity);

  Frames(1);
  EXPECT_TRUE(connectivity.probing()) << "a probe is due at once, and waits for its answer";
  EXPECT_FALSE(connectivity.IsReachable());
  Frames(2);
  EXPECT_FALSE(connectivity.probing());
  EXPECT_FALSE(connectivity.HasVerifiedConnection());
  Frames(197);  // frame 200: the device has had a network since frame 100
  EXPECT_TRUE(connectivity.IsReachable());
  EXPECT_TRUE(connectivity.HasVerifiedConnection()) << "the probe sent at 2.5 s answered at 160";
  EXPECT_EQ(player.unserved(), 0u);
  EXPECT_EQ(peer_.requests.load(), 0);
  engine_.RemoveSystem(&connectivity);
}

}  // namespace
