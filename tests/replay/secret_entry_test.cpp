// Secrets entered in the real Main scene while a session is recorded: a PIN
// tapped on the keypad or typed on a keyboard, and a password typed into its
// field. The file holds none of them, only that something was entered; the
// replay enters the digit 0 in their place through the same routes, so the
// panel and the field fill as they did, and what it records is the same file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/replay/input_recorder.h"
#include "app/replay/input_recording.h"
#include "app/replay/input_replayer.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/input/input_system.h"
#include "engine/key_codes.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/input_field.h"
#include "engine/render/renderer.h"
#include "game/main_controller.h"
#include "platform/config/deployment_settings_loader.h"
#include "platform/test_support.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_view.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using State = MainController::GameState;

constexpr const char* kPassword = "hunter2-Secret";

/// The Main scene on the real services, headless, both clocks stepping with
/// the frames, optionally recorded or replayed.
class Game {
 public:
  explicit Game(const std::string& folder) : dir_(folder) {
    MainController::gameState = MainController::lastState = State::START;
    engine::EngineOptions eo;
    eo.seed = 3;
    eo.dataPath = dir_.path().string();
    eo.frameClock = &clock_;
    eo.wallClock = &clock_;
    engine_ = std::make_unique<engine::Engine>(eo);
    scenes::GameServicesOptions so;
    so.dataDir = dir_.path().string();
    std::string error;
    EXPECT_TRUE(platform::LoadDeploymentSettings(
        std::string(NIMBORA_SOURCE_DIR) + "/tests/replay/sessions/offline.json", so.deployment,
        error))
        << error;
    services_ = scenes::GameServices::Create(*engine_, so, &error);
    if (!services_) {
      ADD_FAILURE() << error;
      return;
    }
    engine_->RemoveSystem(&services_->renderer());
    scenes::RegisterGameScenes(*engine_, *services_);
    engine_->scenes.LoadScene(scenes::kMainSceneName);
  }
  ~Game() {
    if (replayer_) engine_->RemoveSystem(replayer_.get());
    recorder_.reset();
    services_.reset();
    engine_.reset();
    MainController::gameState = MainController::lastState = State::START;
  }
  bool ok() const { return services_ != nullptr; }

  void Record(const std::string& path) {
    recorder_ = std::make_unique<app::InputRecorder>(*engine_, services_->input());
    std::string error;
    ASSERT_TRUE(recorder_->Start(path, {}, error)) << error;
  }
  void Finish() {
    std::string error;
    ASSERT_TRUE(recorder_->Finish(error)) << error;
  }
  void Replay(app::InputRecording recording) {
    replayer_ = std::make_unique<app::InputReplayer>(services_->input(), std::move(recording));
    engine_->AddSystem(replayer_.get());
    replayer_->Prime();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_->RunFrame(engine::kHeadlessFrameSeconds);
      clock_.Advance(engine::kHeadlessFrameSeconds);
    }
  }
  const scenes::WalletSceneRefs& wallet() const { return scenes::CurrentMainSceneRefs()->wallet; }
  engine::InputSystem& input() { return services_->input(); }
  engine::Vec2 CentreOf(engine::Button& button) {
    auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    return input().viewport().CanvasToScreen(rect->WorldRect().center());
  }

 private:
  engine::ManualClock clock_{1'000'000.0};
  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<scenes::GameServices> services_;
  std::unique_ptr<app::InputRecorder> recorder_;
  std::unique_ptr<app::InputReplayer> replayer_;
};

/// Shows `object` with every parent it hangs under.
void Show(engine::GameObject& object) {
  for (engine::GameObject* o = &object; o; o = o->parent()) o->SetActive(true);
}

/// The same steps for the recorded and the replayed game, on the same frames:
/// what the game itself would open (the PIN panel, the sign-in panel) is
/// opened here directly; `live` adds the player's input.
void Play(Game& game, bool live) {
  game.Frames(5);
  Show(game.wallet().pin->gameObject());
  game.Frames(60);  // as long as a player looks at it before the first tap
  if (live) {
    // The 7 on the keypad, with a wobble of the finger, then a 3 and a 1 on
    // the keyboard (the key and its typed text).
    const engine::Vec2 seven = game.CentreOf(*game.wallet().digits[7]);
    game.input().InjectPointerDown(seven);
    game.Frames(1);
    game.input().InjectPointerMove(seven + engine::Vec2{1.0f, 1.0f});
    game.Frames(1);
    game.input().InjectPointerUp(seven + engine::Vec2{1.0f, 1.0f});
    game.Frames(1);
    game.input().InjectKey('3');
    game.Frames(1);
    game.input().InjectKey('1');
    game.input().InjectText("1");
    game.Frames(1);
  } else {
    game.Frames(5);
  }
  game.wallet().pin->VisibleState(false);
  Show(game.wallet().login->gameObject());
  game.wallet().email->ActivateInputField();
  game.Frames(2);
  if (live) {
    game.input().InjectText("player@example.test");
    game.input().InjectKey(engine::Key::kTab);
  }
  game.Frames(2);
  if (live) {
    game.input().InjectKey('h');
    game.input().InjectText(kPassword);
  }
  game.Frames(2);
  if (live) {
    // A typo put right: the replay, which typed one "0", must keep it.
    game.input().InjectText("x");
    game.input().InjectKey(engine::Key::kBackspace);
    game.input().InjectKey(engine::Key::kBackspace);
  }
  game.Frames(3);
}

TEST(SecretEntry, TheFileHoldsNoSecretAndTheReplayEntersZeros) {
  TempDir dir("secret-entry");
  const std::string recorded = dir.File("live.rec"), again = dir.File("again.rec");
  std::string livePin;
  std::string livePassword;
  {
    Game game(dir.File("live"));
    ASSERT_TRUE(game.ok());
    game.Record(recorded);
    Play(game, true);
    livePin = game.wallet().pinField->text();
    livePassword = game.wallet().password->text();
    game.Finish();
  }
  EXPECT_EQ(livePin, "731") << "the live entry reached the panel";
  EXPECT_EQ(livePassword, std::string(kPassword).substr(0, std::string(kPassword).size() - 1))
      << "Tab moved to the password field";

  const std::string file = ReadBytes(recorded);
  EXPECT_EQ(file.find(kPassword), std::string::npos) << file;
  EXPECT_EQ(file.find(" key 51\n"), std::string::npos) << "the 3 key\n" << file;
  EXPECT_EQ(file.find(" key 104\n"), std::string::npos) << "the h key\n" << file;
  EXPECT_EQ(file.find("text \"1\""), std::string::npos) << file;
  EXPECT_NE(file.find("text \"player@example.test\""), std::string::npos) << "not a secret";
  EXPECT_NE(file.find(" key 9\n"), std::string::npos) << "Tab is kept";
  // The keypad press without its place or its moves; two keys, two texts.
  const std::string secrets = "secret down\n";
  EXPECT_NE(file.find(secrets), std::string::npos) << file;
  auto count = [&file](const std::string& what) {
    int n = 0;
    for (size_t at = file.find(what); at != std::string::npos; at = file.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(" secret down\n"), 1);
  EXPECT_EQ(count(" secret up\n"), 1);
  EXPECT_EQ(count(" secret key\n"), 5);
  EXPECT_EQ(count(" secret text\n"), 3);
  EXPECT_EQ(count(" key 8\n"), 0) << "an erase in the password field";
  EXPECT_EQ(count(" move "), 0) << file;

  std::string error;
  std::optional<app::InputRecording> recording = app::LoadInputRecording(recorded, error);
  ASSERT_TRUE(recording) << error;
  {
    Game game(dir.File("again"));
    ASSERT_TRUE(game.ok());
    game.Record(again);
    game.Replay(std::move(*recording));
    Play(game, false);
    EXPECT_EQ(game.wallet().pinField->text(), "000") << "a digit for each one entered";
    // A 0 for each piece typed, none taken off: something, never the password
    // and never emptied by the erasures.
    EXPECT_EQ(game.wallet().password->text(), "00");
    EXPECT_EQ(game.wallet().email->text(), "player@example.test");
    game.Finish();
  }
  // Only the header's wall clock may differ: it is read when recording starts.
  auto body = [](const std::string& text) { return text.substr(text.find("screen ")); };
  EXPECT_EQ(body(ReadBytes(again)), body(file));
}

}  // namespace
