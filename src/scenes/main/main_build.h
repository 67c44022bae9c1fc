#pragma once
// What the builders of the Main scene's areas share while the scene is put
// together: the scene, the services, the layout helpers, the controller and
// the objects one area makes and another wires to.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "scenes/common/ui_kit.h"
#include "scenes/main/main_scene_refs.h"

class PauseController;
namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine

class OpenPDF;

namespace scenes {

class GameServices;

namespace main_scene {

/// Sorting orders of the world graphics, back to front.
enum WorldLayer : int {
  kTrackLayer = -100,
  kRopeLayer = 4,
  kFlameLayer = 8,
  kRocketLayer = 10,
  kRocketIconLayer = 11,
  kObstacleLayer = 20,
  kRubyLayer = 22,
  kShieldLayer = 30,
  kLooseIconLayer = 40,
};

/// Canvas sorting orders above the main canvas.
enum CanvasLayer : int {
  kMainCanvas = 0,
  kWalletCanvas = 5,
  kOverlayCanvas = 10,
  kDialogCanvas = 20,
  kToastCanvas = 30,
  kFaderCanvas = 40,
  /// The house banner covers the game as a network's video would.
  kBannerCanvas = 50,
  /// A phone held sideways: over everything.
  kTurnPhoneCanvas = 60,
};

struct Build {
  engine::Scene& scene;
  GameServices& services;
  ui::Builder ui;
  MainSceneRefs refs;
  MainController* mc = nullptr;
  /// The main canvas, filling the screen (the drag area's parent).
  engine::GameObject* canvas = nullptr;
  /// The rocket's icon object (shown when a run starts) and the rope.
  engine::GameObject* icon = nullptr;
  engine::GameObject* rope = nullptr;
  /// The rope's far end, which rides on the shield.
  engine::GameObject* ropeEnd = nullptr;
  engine::GameObject* flame = nullptr;
  /// Opens the privacy policy and the terms (the settings dialog's buttons).
  OpenPDF* legal = nullptr;

  std::shared_ptr<engine::Sprite> Sprite(const std::string& name) const {
    return ui.sprites.Get(name);
  }
  /// "<prefix>0" .. "<prefix><count - 1>".
  std::vector<std::shared_ptr<engine::Sprite>> Sprites(const std::string& prefix, int count) const;
};

struct PauseButtons {
  engine::GameObject* group = nullptr;
  PauseController* toggle = nullptr;
  /// Opens the pause dialog.
  engine::Button* menu = nullptr;
};
/// A HUD's pause-dialog button with the pause toggle under it, centred on
/// `pos`.
PauseButtons BuildPauseButtons(Build& b, engine::GameObject* parent, engine::Vec2 pos);
/// The dimmed field and its caption while `toggle` has the run frozen; the
/// first child of `hud`, under its controls.
void BuildPausedCue(Build& b, engine::GameObject* hud, PauseController* toggle);

/// A star icon with the star balance beside it.
engine::GameObject* StarGroup(Build& b, engine::GameObject* parent, const std::string& name,
                              engine::Vec2 pos);

/// A full-screen frame that takes every touch, with a panel of 900 x 1400 and
/// its title.
engine::GameObject* FramePanel(Build& b, const char* name, const char* title,
                               engine::GameObject** panelOut);

// The areas, in the order the scene builder calls them.
void BuildAudio(Build& b);
void BuildTrack(Build& b);
void BuildObstacles(Build& b);
void BuildRocket(Build& b);
void BuildShield(Build& b);
void BuildCanvas(Build& b);
void BuildClassicHud(Build& b);
void BuildChallengeHud(Build& b);
/// The wallet client, the exchange controller, the star grant and the
/// sign-in and PIN panels (on their own canvas over the frames).
void BuildWallet(Build& b);
void BuildHomeFrame(Build& b);
void BuildGuideFrame(Build& b);
void BuildShopFrame(Build& b);
/// The shop's star-store tab: the wallet exchange and sign-in buttons.
void BuildStarStore(Build& b, engine::GameObject* panel);
/// The home frame's wallet sign-in prompt, shown while no sign-in is stored.
void BuildLoginPrompt(Build& b, engine::GameObject* homeFrame);
void BuildChallengeResult(Build& b);
void BuildAllCompletedFrame(Build& b);
void BuildFlashAndSplash(Build& b);
void BuildPopups(Build& b);
void BuildContinueFrame(Build& b);
void BuildAdverts(Build& b);
void BuildLeaderboardScreen(Build& b);

}  // namespace main_scene
}  // namespace scenes
