#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "art/image.h"

namespace art {

// One generated picture with its stable catalogue name.
struct NamedImage {
  std::string name;
  Image image;
  // Canvas units (1080 x 1920 reference screen, 100 per world unit) covered by
  // one pixel: 1 for pictures drawn at their full on-screen size, 2 for the
  // large backgrounds drawn at half resolution to keep start-up fast.
  float canvasUnitsPerPixel = 1.0f;
};

// Counts fixed by the game's data.
inline constexpr int kTileCount = 11;      // colour indices 0..10, 0 is the home sky
inline constexpr int kStripCount = 12;     // one per tile colour, 11 is the ground of home
inline constexpr int kCharacterCount = 5;  // shop characters, player types 0..4
inline constexpr int kFlameFrames = 6;
inline constexpr int kFireworksFrames = 16;

// Sizes in pixels of the main pictures.
inline constexpr int kTileWidth = 540, kTileHeight = 625;  // 1080 x 1250 canvas units
inline constexpr int kStripHeight = 70;                    // 140 canvas units

// --- tiles -----------------------------------------------------------------
/// Background tile `index` (0..10): each a distinct sky colour, seamless top to bottom.
Image MakeTile(int index);
/// Strip `index` (0..11): the band at the bottom of a tile where the colour
/// changes, in the colour of the tile below; 11 is the launch ground of home.
Image MakeStrip(int index);
/// The same pictures drawn into `img` (transparent, kTileWidth wide and
/// kTileHeight or kStripHeight high), only in its row window: drawn band by
/// band, they come out byte for byte as MakeTile and MakeStrip make them.
/// A painter holds the picture's shapes, paints and tables, made once for
/// all its bands.
std::function<void(Image&)> TilePainter(int index);
std::function<void(Image&)> StripPainter(int index);

// --- rocket ----------------------------------------------------------------
Image MakeRocketBody();
/// Flame picture `frame` of kFlameFrames, played one per frame in a loop.
Image MakeFlame(int frame);
Image MakeRopeSegment();
Image MakeShield();
/// Round icon of shop character `type` (0..4), carried by the rocket.
Image MakeCharacter(int type);

// --- obstacles and pickups -------------------------------------------------
Image MakeObstacleBox();
Image MakeObstacleBall();
Image MakeObstacleBar();
Image MakeObstacleTriangle();
Image MakeObstacleSpike();
Image MakeObstacleHexagon();
/// What falls in the game, for the guide: a spinner, a block and a ball.
Image MakeObstacleGuide();
Image MakeRuby();
Image MakeStar();

// --- interface -------------------------------------------------------------
enum class ButtonColor { kGreen, kBlue, kOrange, kRed, kPurple, kGrey };
std::string_view ButtonColorName(ButtonColor color);
Image MakeButton(ButtonColor color);
Image MakeRoundButton(ButtonColor color);
Image MakePanel(int width, int height, Rgba top, Rgba bottom);
Image MakeToast();
Image MakeProgressBack();
Image MakeProgressFill();
Image MakeTab(bool selected);
/// White glyph with a soft shadow, for round buttons. Names as in the catalogue
/// ("pause", "play", "home", "music_on", ...); an unknown name gives an empty image.
Image MakeIcon(std::string_view name);
std::vector<std::string_view> IconNames();
/// Level button: 0 locked, 1 current, 2 passed.
Image MakeLevelBadge(int state);
Image MakeResultIcon(bool completed);
Image MakeResultBackground(bool completed);

// --- effects and branding --------------------------------------------------
Image MakeFireworks(int frame);
Image MakeFlash();
Image MakeTitle();
Image MakeSplashLogo();
Image MakeSplashMascot();
Image MakeSplashBackground();
/// A phone held sideways turning upright: shown while the game waits for it.
Image MakeTurnPhone();

/// How one picture of the catalogue is made: its name, the function that
/// draws it (the same bytes every call) and its canvas units per pixel.
struct SpriteRecipe {
  std::string name;
  std::function<Image()> make;
  float unitsPerPixel = 1.0f;
  /// For pictures large enough to be made a band of rows at a time (the
  /// track's tiles and strips): their size, the rows to draw per band, and
  /// `start`, which prepares one making of the picture and gives the drawing
  /// of it into a transparent image of that size that keeps to the image's
  /// row window. Empty for the rest.
  struct Bands {
    int width = 0;
    int height = 0;
    int rowsPerBand = 0;
    std::function<std::function<void(Image&)>()> start;
  } bands;
};
/// The recipes of every sprite, in the catalogue's order.
std::vector<SpriteRecipe> SpriteRecipes();

/// Every sprite of the game, in a fixed order, with unique stable names:
/// "tile/0".."tile/10", "strip/0".."strip/11", "character/0".."character/4",
/// "rocket/body", "rocket/flame/0".., "rope/segment", "shield",
/// "obstacle/box|ball|bar|triangle|spike|hexagon|guide", "ruby", "star",
/// "ui/button/<colour>", "ui/button/round/<colour>", "ui/panel", "ui/dialog",
/// "ui/toast", "ui/progress/back", "ui/progress/fill", "ui/tab/on|off",
/// "ui/icon/<name>", "ui/level/locked|current|passed",
/// "ui/result/completed|failed", "ui/result/completed_bg|failed_bg",
/// "ui/continue/classic|challenge", "fireworks/0"..,"flash", "title",
/// "splash/logo", "splash/mascot", "splash/background".
/// The pictures are drawn on `threads` workers (0: one per core, at most 8;
/// 1: on the calling thread only); the bytes are the same either way.
std::vector<NamedImage> GenerateAllSprites(int threads = 0);

// The generated sprites, looked up by name.
class SpriteCatalogue {
 public:
  SpriteCatalogue() : sprites_(GenerateAllSprites()) {}
  explicit SpriteCatalogue(std::vector<NamedImage> sprites) : sprites_(std::move(sprites)) {}

  /// The sprite called `name`, or nullptr when there is none.
  const NamedImage* Find(std::string_view name) const;
  const std::vector<NamedImage>& all() const { return sprites_; }

 private:
  std::vector<NamedImage> sprites_;
};

}  // namespace art
