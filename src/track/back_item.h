#pragma once
// One tile of the scrolling track. Three of them are recycled forever: a tile
// scrolls down while a run is playing, reports once when it starts a level
// (below 500) and once when it ends one (below -1000), and below -1400 asks
// the game controller to move it back on top.
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"

namespace engine {
class Image;
class Text;
class RectTransform;
class Renderer;
class Sprite;
}  // namespace engine

class BackItem : public engine::Behaviour {
 public:
  /// Heights (anchored y, interface units) at which the tile reports.
  static constexpr float kNewLevelBelowY = 500.0f;
  static constexpr float kPassLevelBelowY = -1000.0f;
  static constexpr float kRecycleBelowY = -1400.0f;
  /// Scroll speed in interface units per second.
  static constexpr float kScrollSpeed = 240.0f;
  /// A strip picture's own height times this is its height on the tile.
  static constexpr float kStripHeightScale = 50.0f;

  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  /// The strip at the tile's lower edge marking a level boundary.
  engine::Image* bottomImage = nullptr;
  /// Strip pictures by the colour index of the tile below (0..11).
  Sprites botSprites;
  /// Tile pictures by colour index (0..10).
  Sprites backSprites;
  engine::Text* levelText = nullptr;
  std::function<void()> onNewLevel;
  std::function<void()> onPassLevel;

  /// Own components, looked up in Awake.
  engine::RectTransform* rect = nullptr;
  engine::Image* image = nullptr;

  /// Starts a level (set up as a new level, not the home tile).
  bool isFirstBack = false;
  bool isHomeBack = false;
  /// Shows its strip and is not the home tile.
  bool _isFirstBack = false;
  bool newLevelFired = false;
  bool passLevelFired = false;
  /// New-level reports this tile has made over its life.
  int count = 0;
  /// Catalogue index of the group placed on this tile when it became the
  /// first tile of a level; -1 when it carries none.
  int obstacleIndex = -1;

  void Awake() override;
  void Update() override;

  void SetUp(int colorIndex, int botIndex, bool showBottom, bool isHomeBack, int level,
             bool _newlevel);
  void EnableLevelText(bool isShow);
  /// The tile and strip pictures SetUp(colorIndex, botIndex, ...) shows:
  /// with `renderer`, they are kept ready this frame for a screen about to
  /// show them (Renderer::ShowSoon).
  void KeepArtReady(engine::Renderer& renderer, int colorIndex, int botIndex) const;

  float anchoredY() const;
  /// Where the tile stands once it has scrolled this frame: its place now if
  /// it has moved already (or the track stands still), else its place less
  /// this frame's scroll.
  float anchoredYAfterThisFrame() const;
  void SetAnchoredPosition(float x, float y);

 private:
  /// Frame in which the tile last scrolled; -1 before its first.
  int64_t scrolledFrame_ = -1;
};
