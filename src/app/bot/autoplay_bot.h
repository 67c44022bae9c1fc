#pragma once
// The autoplay bot: plays the game the way a player does, through the same
// pointer events a finger makes. Each frame it reads the world (obstacles with
// their motion, rubies, the rocket, the shield), decides where the shield
// should be and moves a virtual finger there with relative drags; it taps the
// home, result and all-completed buttons at their place on the screen.
//
// It is an engine system: its PollEvents runs at frame step 1, and what it
// injects is handled by the InputSystem's PollEvents. Added before the input
// system, its events act in the same frame; added after, in the next.
//
// Its finger never goes down on a HUD button: a press there would pause the
// run (or open the pause dialog) instead of moving the shield.
//
// Deterministic: the perfect bot draws no random numbers and reads no clock;
// its timing is counted in frames. The human skills draw from a generator
// seeded from the run's seed (the game's own draws are left alone) and time
// themselves by the engine's unscaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/bot/bot_mode.h"
#include "app/bot/bot_skill.h"
#include "app/bot/human_skill.h"
#include "app/bot/shield_policy.h"
#include "app/bot/shop_errands.h"
#include "app/bot/world_view.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace engine {
class Button;
class InputSystem;
}  // namespace engine
namespace platform::ads {
class RewardedVideoPlayer;
}  // namespace platform::ads
namespace scenes {
struct MainSceneRefs;
}

namespace app {

struct BotOptions {
  BotMode mode = BotMode::kClassic;
  /// Frames between the taps on buttons, so a screen has time to change.
  int tapCooldownFrames = 30;
  BotSkill skill = BotSkill::kPerfect;
  /// The limits of a skill that plays like a person; AutoplayBot takes
  /// HumanSkillOptions::ForSkill(skill) when these are left as they are.
  std::optional<HumanSkillOptions> human;
  /// The wallet account the shop mode signs in with, if any.
  BotWallet wallet;
  /// Continue mode: seconds of play the bot defends before it lets the
  /// rocket be hit.
  double defendSeconds = 20.0;
};

class AutoplayBot : public engine::EngineSystem {
 public:
  using RefsProvider = std::function<const scenes::MainSceneRefs*()>;

  /// `refs` answers the loaded Main scene's objects (nullptr while another
  /// scene is loaded); main passes scenes::CurrentMainSceneRefs.
  AutoplayBot(engine::InputSystem& input, RefsProvider refs, BotOptions options = {});

  void PollEvents(engine::Engine& engine) override;
  void OnSceneUnloading(engine::Engine& engine, engine::Scene& scene) override;

  /// Taps made on each kind of button, for tests and the log.
  int taps() const { return taps_; }
  /// Drags begun (each re-anchor is a new one).
  int dragsBegun() const { return dragsBegun_; }
  /// Where the policy wants the shield (world), for tests and screenshots.
  engine::Vec2 shieldTarget() const { return target_; }
  /// The human skill in use (nullptr for the perfect bot), for tests.
  const HumanSkill* human() const { return human_.get(); }

 private:
  enum class Finger { kUp, kPressed, kDragging };

  void PlayFrame(const scenes::MainSceneRefs& refs, double now);
  bool PressButtons(const scenes::MainSceneRefs& refs);
  /// The continue offer and the advert it opens, as a player would answer
  /// them; true when a tap was made.
  bool AnswerContinueOffer(const scenes::MainSceneRefs& refs);
  /// The rewarded video on screen, if either network shows one.
  static const platform::ads::RewardedVideoPlayer* VideoOnScreen(const scenes::MainSceneRefs& refs);
  bool TapIfShown(engine::Button* button);
  /// Taps the middle of any shown control (a tab, a text field).
  void TapObject(engine::GameObject& object);
  /// The shop mode's next step; false when it has none now.
  bool RunShopErrand(const scenes::MainSceneRefs& refs);
  /// Shop mode: ends the run under way when the balance covers the next
  /// character; true while it is doing so.
  bool EndRunToShop(const scenes::MainSceneRefs& refs);
  engine::Button* HomeButtonForNextRun(const scenes::MainSceneRefs& refs);
  void Lift();
  /// Where the finger gets to this frame on its way to `to`: at once for the
  /// perfect bot, at a thumb's speed for the human one.
  engine::Vec2 Travel(engine::Vec2 to);
  engine::Vec2 ToScreen(engine::Vec2 world) const;
  bool OnScreen(engine::Vec2 world) const;
  /// The HUD's places this frame (world rectangles): what it draws over the
  /// track, and its buttons.
  void ReadHud(const scenes::MainSceneRefs& refs);
  /// `at`, or the nearest point below it clear of every HUD button.
  engine::Vec2 ClearOfButtons(engine::Vec2 at) const;

  engine::InputSystem& input_;
  RefsProvider refs_;
  BotOptions options_;
  WorldView view_;
  ShieldPolicy policy_;
  std::unique_ptr<HumanSkill> human_;
  double now_ = 0;
  float dt_ = 0;

  std::vector<engine::Rect> hudCover_;
  std::vector<engine::Rect> hudButtons_;

  int64_t frame_ = 0;
  int64_t lastTapFrame_ = -1000000;
  bool tapHeld_ = false;
  engine::Vec2 tapAt_;
  Finger finger_ = Finger::kUp;
  engine::Vec2 fingerWorld_;
  int pressedFrames_ = 0;
  engine::Vec2 target_;
  int taps_ = 0;
  int dragsBegun_ = 0;
  int homeRunsStarted_ = 0;
  std::unique_ptr<ShopErrands> shop_;
  /// Continue mode: unscaled time the current stretch of defending began.
  double defendingSince_ = -1;
};

}  // namespace app
