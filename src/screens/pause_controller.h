#pragma once
// The in-game pause button: a tap freezes the run, the next resumes it, and
// its picture tells which. It also answers the application going away and
// coming back: a run or a game over is frozen, the continue offer's
// count-down waits, and the return from the game's own advert lets the run go
// on unfrozen.
#include <array>
#include <memory>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/connection.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

class PauseController : public engine::Behaviour {
 public:
  static PauseController* Instance;

  /// Index 0: the picture while frozen; 1: while running.
  std::array<std::shared_ptr<engine::Sprite>, 2> _sprites;
  engine::Button* button = nullptr;
  /// The picture that shows the state; the object's own image unless the
  /// scene names another (the glyph of a round button).
  engine::Image* image = nullptr;
  bool isPause = false;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pauseStatus) override;
  /// Keeps the picture true when another hand froze or resumed the run.
  void Update() override;

  /// The tap.
  void Paused();

 private:
  void Show(bool frozen);
  engine::Connection click_;
};
