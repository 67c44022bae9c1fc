// A hostile services host against the real Main scene: whatever text it
// sends as leaderboard names, sign-in refusals, reset replies and exchange
// refusals, the screens show it as plain text inside its label, the label
// inside its panel, and memory stays about what it was. Malformed sign-in
// tokens are a failed sign-in that stores nothing.
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/key_codes.h"
#include "engine/log.h"
#include "engine/outside_text.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "main_scene_fixture.h"
#include "platform/credentials/credential_store.h"
#include "platform/game_services/game_services_client.h"
#include "platform/http/http_client.h"
#include "screens/leaderboard_screen.h"
#include "wallet/api_manager.h"
#include "wallet/login_tallyvo_controller.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_controller.h"
#include "wallet/pin_tallyvo_view.h"
#include "wallet/tls_test_support.h"

namespace scenes_test {
namespace {

using nlohmann::json;
// Used both in the path the host serves and in the deployment settings, so the client asks for the
// very board that is answered here.
constexpr const char* kBoard = "local-dev-leaderboard";
// 1,048,576 bytes. One text of 900 * 1024 = 921,600 bytes fits under it with its JSON, and so do
// twenty of 46,080 bytes, which come to the same sum. Larger texts would be stopped by the cap and
// never reach a label.
constexpr size_t kReplyCap = 1024 * 1024;

// One text for the host to send, with the name that failures are reported under.
struct Hostile {
  const char* name;
  std::string text;
  /// Rows of the leaderboard that carry the text (a 900 KB name fits the
  /// reply cap once, a 45 KB one twenty times).
  int rows;
};

// The long texts test cutting, the short ones test cleaning: markup, a NUL, line breaks and
// terminal escapes. The NUL text gives its length, 10, because a string made from a bare literal
// would end at "Ann". Each text must be valid UTF-8, since the host's JSON dump throws on anything
// else.
std::vector<Hostile> HostileTexts() {
  std::string words;
  while (words.size() < 900 * 1024) words += "name ";
  return {
      {"900 KB name", words, 1},
      {"45 KB names", words.substr(0, 45 * 1024), 20},
      {"size tag", "<size=1000>BIG", 20},
      {"colour tags", "<color=#FFD34D><b>Pilot 1</b></color> (you)", 20},
      {"NUL", std::string("Ann\0a evil", 10), 20},
      {"line breaks", "one\ntwo\r\nthree\nfour", 20},
      {"escape codes", "\x1b[2J\x1b[31mred\x1b]0;title\x07 name", 20},
      {"900 KB word", std::string(900 * 1024, 'W'), 1},
  };
}

/// The process's resident set, in bytes.
int64_t ResidentBytes() {
  // The first two fields of statm are the total and the resident size, both in pages, hence the
  // multiplication. If the file cannot be read the result is 0.
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

/// A wallet and game-services host on 127.0.0.1 that answers every request
/// with the text it is given.
class HostileHost {
 protected:
  // Handlers run on the server's threads while the test changes the answers, so those that read
  // the answer take the mutex. Routes are tried in the order they are added, so the catch-all for
  // POST has to stay last or it would swallow the others.
  HostileHost() {
    auto& s = peer.server();
    s.Get("/api/v1/ping", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{}", "application/json");
    });
    s.Post("/api/v1/auth/login", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // One route plays both outcomes: with a token set the sign-in is accepted, without one it is
      // refused with the current text.
      if (token_) {
        res.set_content(json{{"token", *token_}}.dump(), "application/json");
        return;
      }
      res.status = 401;
      res.set_content(json{{"code", 401}, {"message", text_}}.dump(), "application/json");
    });
    s.Post("/api/v1/auth/forgot", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // A reset is answered with status 200, so the text arrives as the message of a success and
      // is awaited in the success label.
      res.set_content(json{{"message", text_}}.dump(), "application/json");
    });
    s.Post("/api/v1/wallet/purchase_third_party",
           [this](const httplib::Request&, httplib::Response& res) {
             std::lock_guard lock(mutex_);
             res.status = 400;
             res.set_content(json{{"code", 400}, {"message", text_}}.dump(), "application/json");
           });
    s.Post("/games/v1/players", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(json{{"player_id", "p1"}, {"secret", "s1"}}.dump(), "application/json");
    });
    s.Post("/games/v1/sessions", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(json{{"session", "session-1"}}.dump(), "application/json");
    });
    s.Get(std::string("/games/v1/leaderboards/") + kBoard + "/scores", [this](
                                                                           const httplib::Request&,
                                                                           httplib::Response& res) {
      std::lock_guard lock(mutex_);
      json entries = json::array();
      for (int i = 0; i < 20; ++i) {
        // Scores run from 1000 down to 981, in step with the ranks. Rows past `rows_` get ordinary
        // names: with `rows_` 1 only the first row carries the text and the next is "Pilot 1". The
        // second entry is marked as the player's own.
        entries.push_back({{"rank", i + 1},
                           {"name", i < rows_ ? text_ : "Pilot " + std::to_string(i)},
                           {"score", 1000 - i},
                           {"self", i == 1}});
      }
      res.set_content(json{{"entries", entries}, {"player", nullptr}}.dump(), "application/json");
    });
    // Analytics and anything else: accepted and ignored.
    s.Post(".*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{}", "application/json");
    });
    peer.Start();
    deployment.walletBaseUrl = deployment.gameServicesBaseUrl = deployment.analyticsBaseUrl =
        peer.base();
    deployment.connectivityProbeUrl = peer.base() + "/api/v1/ping";
    deployment.connectivityCacheSeconds = 5;
    // The client trusts the same certificates the peer is made with; otherwise no request would
    // get as far as an answer.
    deployment.caFile = testsupport::TrustedCerts().caFile;
    deployment.httpConnectTimeoutSeconds = 5;
    deployment.httpStallTimeoutSeconds = 5;
    deployment.httpRequestTimeoutSeconds = 30;
    deployment.httpMaxBodyBytes = kReplyCap;
    deployment.leaderboardId = kBoard;
  }

  // Replies built after this returns carry the new text, so call it before the action that sends
  // the request.
  void Answer(const std::string& text, int rows = 20) {
    std::lock_guard lock(mutex_);
    text_ = text;
    rows_ = rows;
  }
  // Given no value, the host goes back to refusing sign-ins.
  void AnswerSignInWithToken(std::optional<std::string> token) {
    std::lock_guard lock(mutex_);
    token_ = std::move(token);
  }

  testsupport::TlsPeer peer{testsupport::TrustedCerts()};
  platform::DeploymentSettings deployment;

 private:
  std::mutex mutex_;
  std::string text_ = "Pilot";
  int rows_ = 20;
  std::optional<std::string> token_;
};

// HostileHost is named first among the bases, so the host is running and `deployment` is filled in
// before MainSceneTest is built from it. Going down, the order turns round: the scene goes first
// and the host after it. Swapping the bases would hand over settings that are not yet made.
class HostileTextScreensTest : protected HostileHost, public MainSceneTest {
 protected:
  HostileTextScreensTest() : MainSceneTest(deployment) {
    // Every line logged while the hostile host answers: one line each, no
    // control character, and short.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
      // Lines may come from threads other than the test's, so the two counters are guarded.
      std::lock_guard lock(logMutex_);
      longestLogLine_ = std::max(longestLogLine_, line.size());
      // The comparison adds 1 for each control byte, a line break inside a line included. The
      // unsigned type keeps bytes of 0x80 and above from counting as negative and so as control
      // characters.
      for (unsigned char c : line) rawLogBytes_ += c < 0x20 || c == 0x7F;
    });
  }
  ~HostileTextScreensTest() override {
    // The sink holds `this`, so it is taken out before the members it writes to go away.
    engine::Log::SetSink(nullptr);
    EXPECT_EQ(rawLogBytes_, 0u) << "control characters reached the log";
    EXPECT_LT(longestLogLine_, 1024u);
  }

  const scenes::WalletSceneRefs& w() const { return refs().wallet; }
  engine::Renderer& renderer() const { return services_->renderer(); }
  bool Shown(const engine::Behaviour* b) const { return b->gameObject().activeInHierarchy(); }

  std::mutex logMutex_;
  size_t longestLogLine_ = 0;
  size_t rawLogBytes_ = 0;
  // The text goes to whichever field has the focus, so tap a field first. The frame lets the input
  // be handled before the next step.
  void Type(const std::string& text) {
    input().InjectText(text);
    Frames(1);
  }
  void Key(int key) {
    input().InjectKey(key);
    Frames(1);
  }
  // Relies on Tab moving from the email to the password and on Return sending the form.
  void TypeSignIn() {
    Tap(w().email);
    Type("pilot@nimbora.test");
    Key(engine::Key::kTab);
    Type("password");
    Key(engine::Key::kReturn);
  }

  /// The label holds the text cleaned and cut, shows it plainly, and was
  /// painted inside its rectangle, which lies inside `panel`.
  void ExpectShownSafely(const engine::Text* label, const engine::GameObject* panel,
                         const std::string& what) {
    // A failed ASSERT leaves this helper only; the calling test goes on with its next step.
    ASSERT_NE(label, nullptr) << what;
    EXPECT_FALSE(label->richText) << what;
    EXPECT_TRUE(label->keepInside) << what;
    // A character takes at most 4 bytes in UTF-8, so this bounds the length in characters, with 16
    // bytes to spare.
    EXPECT_LE(label->text.size(), 4 * engine::kOutsideParagraphChars + 16) << what;
    // Read as unsigned, so the bytes of accented and other non-ASCII letters pass; as signed
    // values they would fall below 0x20.
    for (unsigned char c : label->text) {
      ASSERT_TRUE(c >= 0x20 && c != 0x7F) << what << ": a control character is shown";
    }
    const engine::Rect& painted = label->paintedScreenRect();
    const engine::Rect& box = label->boxScreenRect();
    // A label that drew nothing could pass the bounds below, so something must have been painted
    // first.
    EXPECT_GT(painted.width, 0) << what << ": nothing painted";
    // First the painted text is held against the label's box, with one unit of slack a side for
    // rounding. Below, the label's own rectangle is held against the panel's, with half a unit.
    EXPECT_GE(painted.x, box.x - 1) << what;
    EXPECT_GE(painted.y, box.y - 1) << what;
    EXPECT_LE(painted.x + painted.width, box.x + box.width + 1) << what;
    EXPECT_LE(painted.y + painted.height, box.y + box.height + 1) << what;
    const engine::Rect own = label->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect outer = panel->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_GE(own.x, outer.x - 0.5f) << what;
    EXPECT_GE(own.y, outer.y - 0.5f) << what;
    EXPECT_LE(own.x + own.width, outer.x + outer.width + 0.5f) << what;
    EXPECT_LE(own.y + own.height, outer.y + outer.height + 0.5f) << what;
  }

  /// Runs `show` for a plain text, then for every hostile one, checking
  /// each with `check`; texture and resident memory stay near the plain run.
  void ForEveryHostileText(const std::function<void(const Hostile&)>& show,
                           const std::function<void(const std::string&)>& check) {
    // The screen is opened and closed once before anything is measured, so what its first showing
    // loads is part of the baseline.
    show({"plain", "Pilot", 20});
    check("plain");
    const int64_t textures = renderer().stats().textureBytes;
    const int64_t resident = ResidentBytes();
    int64_t mostTextures = 0;
    for (const Hostile& h : HostileTexts()) {
      Answer(h.text, h.rows);
      show(h);
      check(h.name);
      // Textures are compared after each text and the peak is kept, because a large one could be
      // gone again by the end. Resident memory is compared once, after all the texts.
      mostTextures = std::max(mostTextures, renderer().stats().textureBytes - textures);
    }
    const int64_t grown = ResidentBytes() - resident;
    std::printf("textures grew by at most %lld bytes, resident set by %lld KiB\n",
                static_cast<long long>(mostTextures), static_cast<long long>(grown / 1024));
    EXPECT_LT(mostTextures, 2 * 1024 * 1024);
    // Painted as sent, one 900 KB name took gigabytes. The bound leaves room
    // for the sanitizer build, which holds up to 256 MiB of freed memory
    // back (the hostile replies come to about 8 MB, parsed and dropped).
    EXPECT_LT(grown, 384ll * 1024 * 1024);
  }
};

TEST_F(HostileTextScreensTest, LeaderboardRows) {
  LoadMain();
  // The scores are asked for only once the client has its session, so a slow start is not taken
  // for a failed board.
  ASSERT_TRUE(RunNetwork([&] { return services_->gameServicesClient().IsAuthenticated(); }));
  LeaderboardScreen& screen = *refs().leaderboardScreen;
  ForEveryHostileText(
      [&](const Hostile& h) {
        Answer(h.text, h.rows);
        screen.Open();
        // Waits for any end to the loading and then asks which one it was, so a failed request is
        // reported at once instead of running out the wait.
        ASSERT_TRUE(
            RunNetwork([&] { return screen.state() != LeaderboardScreen::State::kLoading; }));
        ASSERT_EQ(screen.state(), LeaderboardScreen::State::kShown) << h.name;
        Frames(1);
      },
      [&](const std::string& what) {
        for (size_t i = 0; i < screen.rows.size(); ++i) {
          const auto& row = screen.rows[i];
          ASSERT_TRUE(row.root->activeInHierarchy());
          ExpectShownSafely(row.name, row.root, what + ", row " + std::to_string(i));
          // Names have a tighter limit than paragraphs. The 8 spare bytes leave room for a mark
          // such as " (you)", which takes 6.
          EXPECT_LE(row.name->text.size(), 4 * engine::kOutsideNameChars + 8);
        }
        // Row 1 is the entry the host marks as the player's own. The mark must survive the cut
        // even when the name itself is 45 KB long.
        EXPECT_NE(screen.rows[1].name->text.find("(you)"), std::string::npos) << what;
        screen.Close();
      });
}

TEST_F(HostileTextScreensTest, SignInRefusalsAndResetReplies) {
  OpenStarStore();
  ForEveryHostileText(
      [&](const Hostile&) {
        Tap(w().signInButton);
        ASSERT_TRUE(Shown(w().login));
        TypeSignIn();
        // The wait ends at the first text in the label, so the dialog has to open with an empty
        // one; a message left from the pass before would end it early.
        ASSERT_TRUE(RunNetwork([this] { return !w().loginError->text.empty(); }));
        Frames(1);
      },
      [&](const std::string& what) {
        ExpectShownSafely(w().loginError, w().loginError->gameObject().parent(),
                          what + ", sign-in");
        Tap(w().closeLogin);
      });
  ForEveryHostileText(
      [&](const Hostile&) {
        // The reset form is reached through the sign-in dialog, so each pass opens both and the
        // check closes both, the inner one first.
        Tap(w().signInButton);
        Tap(w().forgotButton);
        Tap(w().forgotEmail);
        Type("pilot@nimbora.test");
        Key(engine::Key::kReturn);
        ASSERT_TRUE(RunNetwork([this] { return !w().forgotSuccess->text.empty(); }));
        Frames(1);
      },
      [&](const std::string& what) {
        ExpectShownSafely(w().forgotSuccess, w().forgotSuccess->gameObject().parent(),
                          what + ", reset");
        Tap(w().closeForgot);
        Tap(w().closeLogin);
      });
}

TEST_F(HostileTextScreensTest, ExchangeRefusals) {
  OpenStarStore();
  // Stored directly, with an expiry far ahead, so the exchange goes straight to the PIN without a
  // sign-in through the host.
  ASSERT_TRUE(services_->credentials().Set(
      {{"access_token", "t"}, {"expiration_date", "2999-01-01T00:00:00"}}));
  ForEveryHostileText(
      [&](const Hostile&) {
        Tap(w().exchange50);
        ASSERT_TRUE(Shown(w().pin));
        // Buttons are indexed by their digit: '4' - '0' is 4, so "0427" taps buttons 0, 4, 2 and
        // 7.
        for (char d : std::string("0427")) Tap(w().digits[static_cast<size_t>(d - '0')]);
        Tap(w().access);
        // Waits for the request to finish and not for a text. A refusal that left the label empty
        // is caught by the check, which needs something painted.
        ASSERT_TRUE(RunNetwork([this] { return !w().pin->pincontroller->sending(); }));
        Frames(1);
      },
      [&](const std::string& what) {
        ExpectShownSafely(w().pinError, w().pinError->gameObject().parent(), what + ", exchange");
        Tap(w().closePin);
      });
}

// Shown plainly and kept inside, the game's own messages (and the wallet
// service's usual ones) still fit their labels whole, made smaller at most.
TEST_F(HostileTextScreensTest, TheUsualMessagesFitTheirLabelsWhole) {
  // The texts are set on the labels directly and no reply is awaited; only the fit is tested here.
  OpenStarStore();
  const std::string texts[] = {
      wallet::APIManager::kNoReplyText,
      wallet::APIManager::kUnreadableReplyText,
      wallet::APIManager::kNotSavedText,
      wallet::APIManager::kBadPinText,
      wallet::APIManager::kUnavailableText,
      wallet::APIManager::kServiceUnavailableText,
      LoginTallyvoController::kIncorrectLogin,
      LoginTallyvoController::kIncorrectEmail,
      LoginTallyvoView::kNoInternet,
      PinTallyvoController::kInvalidPin,
      "Email and password are required.",
      "Your session has expired. Please sign in again.",
      "Insufficient funds.",
      "If an account exists for this address, we have sent it a link to reset the password.",
  };
  auto check = [&](engine::Text* label, const std::string& where) {
    for (const std::string& text : texts) {
      label->SetOutsideText(text);
      // Both the cut and the painted rectangle describe the last draw, so a frame has to pass
      // after each new text.
      Frames(1);
      EXPECT_FALSE(label->cutOnLastDraw()) << where << ": " << text;
      ExpectShownSafely(label, label->gameObject().parent(), where + ": " + text);
    }
  };
  Tap(w().signInButton);
  ASSERT_TRUE(Shown(w().login));
  Frames(30);  // the panel has come in
  check(w().loginError, "sign-in");
  // The reset labels are checked while their form is open, since a hidden label paints nothing.
  Tap(w().forgotButton);
  Frames(30);
  check(w().forgotError, "reset error");
  check(w().forgotSuccess, "reset");
  Tap(w().closeForgot);
  Tap(w().closeLogin);
  ASSERT_TRUE(services_->credentials().Set(
      {{"access_token", "t"}, {"expiration_date", "2999-01-01T00:00:00"}}));
  Tap(w().exchange50);
  ASSERT_TRUE(Shown(w().pin));
  w().pin->SetErrorLabel("", "");
  Frames(30);
  check(w().pinError, "exchange");
}

// The host accepts each sign-in with status 200, so only the token can be the reason for the
// failure. The NUL case gives its length, 7, to keep the bytes after the NUL. The longest token
// has 1,000,000 bytes, under the reply cap, so it arrives whole and is refused for itself.
TEST_F(HostileTextScreensTest, AMalformedTokenIsAFailedSignInThatStoresNothing) {
  OpenStarStore();
  const struct {
    const char* name;
    std::string token;
  } cases[] = {
      {"CR/LF", "abc\r\nX-Evil: 1"},
      {"NUL", std::string("abc\0def", 7)},
      {"1 MB", std::string(1000 * 1000, 'a')},
      {"not ASCII", "t\xC3\xA9"},
      {"DEL", "abc\x7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerSignInWithToken(c.token);
    Tap(w().signInButton);
    TypeSignIn();
    ASSERT_TRUE(RunNetwork([this] { return !w().loginError->text.empty(); }));
    // A malformed token is reported in the same words as a reply that cannot be read.
    EXPECT_EQ(w().loginError->text, wallet::APIManager::kUnreadableReplyText);
    EXPECT_TRUE(Shown(w().login));
    // The dialog staying open is not enough: the wallet must also see no token, and the store must
    // hold none that a later start could pick up.
    EXPECT_FALSE(w().api->CheckAccessToken());
    EXPECT_EQ(services_->credentials().GetString("access_token", ""), "");
    Tap(w().closeLogin);
  }
  // A well-formed token signs in as ever.
  AnswerSignInWithToken("a1b2-c3d4.e5+f6/g7=");
  // The token holds digits, letters and - . + / =, so a check narrowed to letters and digits would
  // fail here. Success shows as the dialog closing, and it also proves that the refusals before it
  // left sign-in usable.
  Tap(w().signInButton);
  TypeSignIn();
  ASSERT_TRUE(RunNetwork([this] { return !Shown(w().login); }));
  EXPECT_TRUE(w().api->CheckAccessToken());
}

}  // namespace
}  // namespace scenes_test
