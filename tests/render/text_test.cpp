// Labels: rich-text parsing, layout, the texture cache and a missing font.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/render/draw_context.h"
#include "engine/render/font_cache.h"
#include "engine/render/image.h"
#include "engine/render/rich_text.h"
#include "engine/render/text.h"
#include "engine/render/text_extension.h"
#include "render_fixture.h"

using namespace engine;

namespace {

TextRun MakeRun(std::string text, bool bold = false, std::optional<Color> color = std::nullopt,
                std::optional<float> size = std::nullopt) {
  return {std::move(text), bold, color, size};
}

TEST(RichText, ParsesTheSupportedTagsAndKeepsEverythingElse) {
  const Color red = Color::Hex(0xff0000);
  struct Case {
    const char* input;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"plain", {MakeRun("plain")}},
      {"a<b>bold</b>c", {MakeRun("a"), MakeRun("bold", true), MakeRun("c")}},
      {"<color=#FF0000>red</color>!", {MakeRun("red", false, red), MakeRun("!")}},
      {"<size=50>big <b>and bold</b></size>",
       {MakeRun("big ", false, std::nullopt, 50.0f),
        MakeRun("and bold", true, std::nullopt, 50.0f)}},
      // Not our tags, malformed values and stray closers show as written.
      {"<i>x</i>", {MakeRun("<i>x</i>")}},
      {"<color=red>x", {MakeRun("<color=red>x")}},
      {"<size=-3>x", {MakeRun("<size=-3>x")}},
      {"a</b>b", {MakeRun("a</b>b")}},
      {"1 < 2 > 0", {MakeRun("1 < 2 > 0")}},
      {"unclosed <b>bold", {MakeRun("unclosed "), MakeRun("bold", true)}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.input, true), c.runs) << c.input;
  EXPECT_EQ(ParseRichText("<b>x</b>", false), (std::vector<TextRun>{MakeRun("<b>x</b>")}));
  // Alpha from #RRGGBBAA.
  auto runs = ParseRichText("<color=#00FF0080>x</color>", true);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].color->a, 128 / 255.0f, 1e-4f);
}

class TextTest : public render_test::RenderFixture {
 protected:
  Text* MakeLabel(Scene& s, const std::string& text, Vec2 size, TextAnchor anchor) {
    GameObject* canvas = MakeCanvas(s);
    auto* label = MakeElement(s, canvas, {0, 0}, size, "Label")->AddComponent<Text>();
    label->text = text;
    label->fontSize = 60;
    label->alignment = anchor;
    return label;
  }

  /// Columns and rows of the screen where the label left ink (not background).
  struct Ink {
    int minX = 100000, maxX = -1, minY = 100000, maxY = -1;
  };
  Ink FindInk() {
    Ink ink;
    for (int y = 0; y < 960; y += 2) {
      for (int x = 0; x < 540; x += 2) {
        if (!render_test::Near(Pixel(x, y), 0x20, 0x20, 0x20, 40)) {
          ink.minX = std::min(ink.minX, x);
          ink.maxX = std::max(ink.maxX, x);
          ink.minY = std::min(ink.minY, y);
          ink.maxY = std::max(ink.maxY, y);
        }
      }
    }
    return ink;
  }
};

TEST_F(TextTest, UnchangedLabelIsPaintedOnce) {
  Text* label = nullptr;
  Load([&](Scene& s) { label = MakeLabel(s, "Score 12", {600, 200}, TextAnchor::kMiddleCenter); });
  Frames(1);
  int64_t painted = renderer->stats().textRasterizations;
  EXPECT_EQ(painted, 1);
  Frames(5);
  EXPECT_EQ(renderer->stats().textRasterizations, painted);
  // A fade only changes alpha: still the same texture.
  label->color = Color::White().WithAlpha(0.3f);
  Frames(1);
  EXPECT_EQ(renderer->stats().textRasterizations, painted);
  // New text, new colour, new size: painted again, once each.
  label->text = "Score 13";
  Frames(2);
  label->color = Color::Hex(0xff0000);
  Frames(2);
  label->fontSize = 30;
  Frames(2);
  EXPECT_EQ(renderer->stats().textRasterizations, painted + 3);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
  // The label covers the whole canvas so its ink shows where alignment put it.
  Text* label = nullptr;
  Load([&](Scene& s) { label = MakeLabel(s, "Hello", {1080, 1920}, TextAnchor::kUpperLeft); });
  Frames(1);
  Ink upperLeft = FindInk();
  ASSERT_GE(upperLeft.maxX, 0) << "nothing drawn";
  EXPECT_LT(upperLeft.minX, 10);
  EXPECT_LT(upperLeft.minY, 30);

  label->alignment = TextAnchor::kLowerRight;
  Frames(1);
  Ink lowerRight = FindInk();
  EXPECT_GT(lowerRight.maxX, 525);
  EXPECT_GT(lowerRight.maxY, 930);
  EXPECT_NEAR(lowerRight.maxX - lowerRight.minX, upperLeft.maxX - upperLeft.minX, 2);

  label->alignment = TextAnchor::kMiddleCenter;
  Frames(1);
  Ink centre = FindInk();
  EXPECT_NEAR((centre.minX + centre.maxX) / 2.0, 270, 4);
  EXPECT_NEAR((centre.minY + centre.maxY) / 2.0, 480, 10);
}

TEST_F(TextTest, LongTextWrapsToTheRectangleWidth) {
  Text* label = nullptr;
  Load([&](Scene& s) {
    label = MakeLabel(s, "one two three four five six seven", {300, 1000}, TextAnchor::kUpperLeft);
  });
  Frames(1);
  Ink wrapped = FindInk();
  EXPECT_LE(wrapped.maxX - wrapped.minX, 150 + 2);  // 300 canvas units = 150 px
  label->wrap = false;
  Frames(1);
  Ink oneLine = FindInk();
  EXPECT_GT(oneLine.maxX - oneLine.minX, 150);
  EXPECT_GT(wrapped.maxY - wrapped.minY, 2 * (oneLine.maxY - oneLine.minY));

  EXPECT_GT(label->PreferredWidth(), 300);
  label->text = "a\nb";
  float twoLines = label->PreferredHeight();
  label->text = "a";
  EXPECT_GT(twoLines, 1.8f * label->PreferredHeight());
}

TEST_F(TextTest, BoldAndSizeTagsWidenTheText) {
  Text* label = nullptr;
  Load([&](Scene& s) { label = MakeLabel(s, "Nimbora", {1080, 400}, TextAnchor::kUpperLeft); });
  float plain = label->PreferredWidth();
  label->text = "<b>Nimbora</b>";
  float bold = label->PreferredWidth();
  label->text = "<size=120>Nimbora</size>";
  float big = label->PreferredWidth();
  label->richText = false;
  float literal = label->PreferredWidth();
  EXPECT_GT(bold, plain);
  EXPECT_NEAR(big, 2 * plain, plain * 0.1f);
  EXPECT_GT(literal, big);  // the tags themselves are shown
}

class MissingFontTest : public render_test::RenderFixture {
 protected:
  static engine::RendererOptions Options() {
    engine::RendererOptions o;
    o.fontPath = "/nonexistent/fonts/Missing.ttf";
    return o;
  }
  MissingFontTest() : RenderFixture(Options()) {}
};

TEST_F(MissingFontTest, GivesAClearErrorAndTheGameKeepsDrawing) {
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::kError) errors.emplace_back(text);
  });
  Text* label = nullptr;
  Load([&](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    label = MakeElement(s, canvas, {0, 0}, {500, 100})->AddComponent<Text>();
    label->text = "Play";
    MakeElement(s, canvas, {0, 300}, {100, 100})->AddComponent<Image>();
  });
  Frames(3);
  label->text = "Again";
  Frames(3);
  Log::SetSink({});
  ASSERT_TRUE(renderer->ok());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("/nonexistent/fonts/Missing.ttf"), std::string::npos) << errors[0];
  EXPECT_EQ(errors.size(), 1u) << "reported once, not every frame";
  EXPECT_EQ(label->PreferredWidth(), 0);
  // Other graphics still draw.
  EXPECT_TRUE(render_test::Near(Pixel(270, 330), 255, 255, 255));
}

TEST_F(TextTest, CorruptFontFileIsReportedNotFatal) {
  auto path = std::filesystem::path(NIMBORA_BINARY_DIR) / "render_corrupt_font.ttf";
  {
    FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a font", f);
    std::fclose(f);
  }
  FontCache fonts(path.string(), "");
  EXPECT_FALSE(fonts.available());
  EXPECT_NE(fonts.error().find(path.string()), std::string::npos) << fonts.error();
  TextRasterRequest request;
  request.runs = ParseRichText("x", true);
  EXPECT_EQ(RasterizeText(fonts, request), nullptr);
  std::filesystem::remove(path);
}

/// The rows of a 32-bit surface, then its width.
std::vector<uint8_t> SurfaceBytes(const SDL_Surface* s) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    bytes.insert(bytes.end(), row, row + s->w * 4);
  }
  bytes.push_back(static_cast<uint8_t>(s->w));
  return bytes;
}

/// The bytes of a painted text, or empty when nothing was painted.
std::vector<uint8_t> Painted(FontCache& fonts, const std::string& rich) {
  TextRasterRequest request;
  request.runs = ParseRichText(rich, true);
  SDL_Surface* s = RasterizeText(fonts, request);
  if (!s) return {};
  std::vector<uint8_t> bytes = SurfaceBytes(s);
  SDL_FreeSurface(s);
  return bytes;
}

size_t InkedPixels(const std::vector<uint8_t>& rgba) {
  size_t n = 0;
  for (size_t i = 3; i + 1 < rgba.size(); i += 4) n += rgba[i] != 0;
  return n;
}

// The cache keeps a few faces per weight and re-sizes the least recently
// used one when more sizes are asked for: a text of mixed sizes and weights
// paints the same whatever sizes the faces were last set to, and each piece
// at its own size.
TEST(FontCacheFaces, EverySizeAndWeightPaintsAsIfItsFaceWereFresh) {
  const std::string regular = FontCache::DefaultRegularPath(NIMBORA_DEFAULT_ASSET_DIR);
  const std::string bold = FontCache::DefaultBoldPath(NIMBORA_DEFAULT_ASSET_DIR);
  const std::string mixed = "<size=20>aa</size><b>Bb</b><size=48><b>c</b>C</size> d";

  FontCache fresh(regular, bold);
  const std::vector<uint8_t> first = Painted(fresh, mixed);
  ASSERT_FALSE(first.empty());

  // More sizes of each weight than there are faces: every face is re-sized.
  FontCache used(regular, bold);
  for (int size = 11; size < 11 + 3 * FontCache::kFacesPerWeight; ++size) {
    const std::string s = std::to_string(size);
    for (const std::string& other :
         {"<size=" + s + ">x</size>", "<b><size=" + s + ">y</size></b>"}) {
      ASSERT_FALSE(Painted(used, other).empty()) << other;
    }
  }
  EXPECT_LE(used.openFaces(), 2 * FontCache::kFacesPerWeight);
  EXPECT_EQ(Painted(used, mixed), first);
  EXPECT_EQ(Painted(used, mixed), first);

  // Each piece at its own size: the small and the large pieces alone ink as
  // many pixels as side by side.
  const size_t small = InkedPixels(Painted(fresh, "<size=20>aa</size>"));
  const size_t large = InkedPixels(Painted(fresh, "<size=48>C</size>"));
  const size_t both = InkedPixels(Painted(fresh, "<size=20>aa</size><size=48>C</size>"));
  EXPECT_GT(small, 0u);
  EXPECT_GT(large, small);
  EXPECT_EQ(both, small + large);
}

/// What SDL_ttf itself paints for a one-word label: `text` with a face opened
/// for it alone at `pixelSize`, copied by SDL into an RGBA surface one line
/// high. The bytes a label's paint must give, however the cache got there.
std::vector<uint8_t> PaintedBySdlTtfAlone(const std::string& path, int pixelSize,
                                          const std::string& text, SDL_Color color) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) return {};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, glyphs->w, TTF_FontLineSkip(font), 32,
                                                     SDL_PIXELFORMAT_RGBA32);
  TTF_CloseFont(font);
  SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(glyphs, nullptr, line, nullptr);
  SDL_FreeSurface(glyphs);
  std::vector<uint8_t> bytes = SurfaceBytes(line);
  SDL_FreeSurface(line);
  return bytes;
}

// The game's pattern: a score, a counter and a few captions of other sizes
// painted in turn, more sizes than the cache keeps faces for. Every paint is
// byte for byte what SDL_ttf paints for that label alone.
TEST(FontCacheFaces, LabelsOfSeveralSizesPaintedInTurnMatchEachPaintedAlone) {
  const std::string regular = FontCache::DefaultRegularPath(NIMBORA_DEFAULT_ASSET_DIR);
  const std::string bold = FontCache::DefaultBoldPath(NIMBORA_DEFAULT_ASSET_DIR);
  ASSERT_EQ(TTF_Init(), 0);  // the reference opens faces of its own
  struct Label {
    std::string text;
    int pixelSize;
    bool bold;
  };
  const Label labels[] = {{"1234", 65, true},   {"7", 26, true},    {"LEVEL", 23, true},
                          {"BEST", 19, true},   {"98", 22, true},   {"Ag,jy", 31, false},
                          {"1235", 65, true},   {"GAME", 42, true}, {"8", 26, true},
                          {"Quit?", 17, false}, {"1236", 65, true}, {"9", 26, true}};
  const Color gold = Color::Hex(0xffd23f);
  const SDL_Color sdlGold{0xff, 0xd2, 0x3f, 0xff};
  FontCache fonts(regular, bold);
  for (int round = 0; round < 2; ++round) {
    for (const Label& label : labels) {
      TextRasterRequest request;
      request.runs = ParseRichText(label.text, false, label.bold);
      request.fontSize = static_cast<float>(label.pixelSize);
      request.color = gold;
      SDL_Surface* painted = RasterizeText(fonts, request);
      ASSERT_NE(painted, nullptr) << label.text;
      const std::vector<uint8_t> bytes = SurfaceBytes(painted);
      SDL_FreeSurface(painted);
      EXPECT_EQ(bytes, PaintedBySdlTtfAlone(label.bold ? bold : regular, label.pixelSize,
                                            label.text, sdlGold))
          << label.text << " at " << label.pixelSize << " px, round " << round;
    }
  }
  EXPECT_LE(fonts.openFaces(), 2 * FontCache::kFacesPerWeight);
  TTF_Quit();
}

// Text needs the regular face even when every label is bold: without it
// nothing is painted and the error names the regular file.
TEST(FontCacheFaces, BoldAloneDoesNotStandInForAMissingRegularFace) {
  const std::string bold = FontCache::DefaultBoldPath(NIMBORA_DEFAULT_ASSET_DIR);
  const std::string missing = "/nonexistent/fonts/Regular.ttf";
  FontCache fonts(missing, bold);
  EXPECT_EQ(fonts.Get(30, true), nullptr);
  EXPECT_NE(fonts.error().find(missing), std::string::npos) << fonts.error();
  EXPECT_TRUE(Painted(fonts, "<b>Score</b>").empty());
  EXPECT_FALSE(fonts.available());
}

TEST_F(TextTest, SetTextExtension) {
  GameObject *withLabel = nullptr, *without = nullptr;
  Load([&](Scene& s) {
    withLabel = MakeElement(s, MakeCanvas(s), {0, 0}, {100, 100});
    withLabel->AddComponent<Text>();
    without = s.CreateObject("Plain");
  });
  CExtension::SetText(withLabel, "Level 3");
  EXPECT_EQ(withLabel->GetComponent<Text>()->text, "Level 3");
  CExtension::SetText(without, "ignored");
  CExtension::SetText(nullptr, "ignored");
  EXPECT_EQ(without->GetComponent<Text>(), nullptr);
}

}  // namespace
