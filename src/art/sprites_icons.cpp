// White pictograms for the round buttons, each with a soft drop shadow.
#include <functional>
#include <utility>

#include "art/draw.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "art/ui_glyphs.h"

namespace art {
namespace {

// Turns an icon name into a finished picture by way of one table that pairs names with functions
// building shapes. Listing the names and drawing an icon both read that table, so a new entry
// appears in both. The size and centre constants are shared by the recipes, which keeps the glyphs
// aligned with one another.
constexpr float kSize = 128;
// The centre is (64, 61), 3 px above the middle, which leaves more room below for the shadow that
// falls 5 px down.
constexpr Vec kCentre{kSize / 2, kSize / 2 - 3};
constexpr float kGlyph = 96;

// The gap is cut before the slash is added. In this order the subtraction cannot remove part of
// the slash itself.
Shape OffVariant(const Shape& on) {
  return on.Subtract(glyphs::SlashGap(kCentre, kGlyph)).Union(glyphs::Slash(kCentre, kGlyph));
}

// The table is built on the first call and then reused. Its entries hold functions, so a shape is
// made only when its icon is requested.
const std::vector<std::pair<std::string_view, std::function<Shape()>>>& Recipes() {
  using namespace glyphs;
  static const std::vector<std::pair<std::string_view, std::function<Shape()>>> recipes = {
      {"pause", [] { return Pause(kCentre, kGlyph); }},
      {"play", [] { return Play(kCentre, kGlyph); }},
      {"home", [] { return Home(kCentre, kGlyph); }},
      {"music_on", [] { return Note(kCentre, kGlyph); }},
      {"music_off", [] { return OffVariant(Note(kCentre, kGlyph)); }},
      {"sound_on", [] { return Speaker(kCentre, kGlyph).Union(SoundWaves(kCentre, kGlyph)); }},
      {"sound_off",
       [] { return OffVariant(Speaker(kCentre, kGlyph).Union(SoundWaves(kCentre, kGlyph))); }},
      {"shop", [] { return Bag(kCentre, kGlyph); }},
      {"leaderboard", [] { return Podium(kCentre, kGlyph); }},
      {"rate", [] { return Star(kCentre, kGlyph); }},
      {"close", [] { return Cross(kCentre, kGlyph); }},
      {"settings", [] { return Gear(kCentre, kGlyph); }},
      {"replay", [] { return Replay(kCentre, kGlyph); }},
      {"next", [] { return Arrow(kCentre, kGlyph, true); }},
      {"back", [] { return Arrow(kCentre, kGlyph, false); }},
      {"lock", [] { return Lock(kCentre, kGlyph); }},
      {"video", [] { return Video(kCentre, kGlyph); }},
      {"check", [] { return Check(kCentre, kGlyph); }},
  };
  return recipes;
}

}  // namespace

// Names come in table order, and the views point at string literals, so they stay valid after the
// vector is gone.
std::vector<std::string_view> IconNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, make] : Recipes()) names.push_back(name);
  return names;
}

Image MakeIcon(std::string_view name) {
  for (const auto& [known, make] : Recipes()) {
    if (known != name) continue;
    Image img(static_cast<int>(kSize), static_cast<int>(kSize));
    const Shape glyph = make();
    Shadow(img, glyph, {0, 5}, 6, Hex(0x000000, 0.35f));
    Fill(img, glyph, palette::kWhite);
    Stroke(img, glyph, 2.5f, WithAlpha(palette::kInk, 0.55f));
    return img;
  }
  // An unknown name gives a default-constructed image and no error, so callers must be ready for
  // that.
  return {};
}

}  // namespace art
