#pragma once
// Keeps ready the art a restart shows at once. A run ends on the track's home
// tiles and, in Classic, the home screen with the game-over plate, all shown
// on one frame; the continue offer and the result screen last longer than art
// nobody draws is kept. Named to the renderer each frame meanwhile, made and
// uploaded ahead a picture a frame, that frame has nothing left to make.
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Renderer;
class Sprite;
}  // namespace engine

class BackItem;

class ArtPrefetch {
 public:
  /// Keeps ready the home tiles as `homeTile` shows them and, in Classic, the
  /// pictures of `homeScreen` and `gameOverPlate` (either may be null).
  void KeepRestartArtReady(engine::Renderer& renderer, const BackItem* homeTile, bool classic,
                           engine::GameObject* homeScreen, engine::GameObject* gameOverPlate);
  /// While a Challenge is played: keeps ready the home tiles as
  /// `homeTile` shows them, the pictures of `results`, the screen the level
  /// ends on, with `passed` and `passedBackground`, which it shows when the
  /// level is passed, and those of `homeScreen` with its `title`, where the
  /// player goes from it a moment later: there is no time then to make them.
  /// Asked for from the start of play, pictures drawn just before it keep
  /// their textures instead of being made again.
  void KeepChallengeEndReady(engine::Renderer& renderer, const BackItem* homeTile,
                             engine::GameObject* homeScreen, engine::GameObject* title,
                             engine::GameObject* results,
                             const std::shared_ptr<engine::Sprite>& passed,
                             const std::shared_ptr<engine::Sprite>& passedBackground);
  /// Keeps ready the pictures under `root` that show when it is made active.
  void KeepImagesReady(engine::Renderer& renderer, engine::GameObject* root);

 private:
  /// Pictures of a screen, gathered again each frame they are kept ready.
  std::vector<engine::Image*> homeImages_;
};
