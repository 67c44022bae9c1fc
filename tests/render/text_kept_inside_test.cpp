// Labels that show text from outside the game: plain text whatever tags it
// holds, and nothing painted outside the label's rectangle, however long the
// text or its words.
#include <string>

#include "engine/render/rich_text.h"
#include "engine/render/text.h"
#include "render_fixture.h"

using namespace engine;

namespace {

class TextKeptInsideTest : public render_test::RenderFixture {
 protected:
  Text* MakeLabel(Vec2 size, TextAnchor anchor = TextAnchor::kMiddleLeft) {
    Text* label = nullptr;
    Load([&](Scene& s) {
      GameObject* canvas = MakeCanvas(s);
      label = MakeElement(s, canvas, {0, 0}, size, "Label")->AddComponent<Text>();
      label->fontSize = 48;
      label->alignment = anchor;
    });
    return label;
  }

  /// Columns and rows of the screen where ink was left (not background).
  Rect Ink() {
    int minX = 100000, maxX = -1, minY = 100000, maxY = -1;
    for (int y = 0; y < 960; ++y) {
      for (int x = 0; x < 540; ++x) {
        if (render_test::Near(Pixel(x, y), 0x20, 0x20, 0x20, 40)) continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
    if (maxX < 0) return {};
    return {float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1)};
  }

  static void ExpectInside(const Rect& inner, const Rect& outer, const std::string& what) {
    EXPECT_GT(inner.width, 0) << what << ": nothing painted";
    // A pixel of rounding either way.
    EXPECT_GE(inner.x, outer.x - 1) << what;
    EXPECT_GE(inner.y, outer.y - 1) << what;
    EXPECT_LE(inner.x + inner.width, outer.x + outer.width + 1) << what;
    EXPECT_LE(inner.y + inner.height, outer.y + outer.height + 1) << what;
  }
};

TEST_F(TextKeptInsideTest, NoTextLeavesItsRectangleWrappedOrOnOneLine) {
  const std::string hugeWord(900 * 1024, 'W');
  std::string manyWords, blocks;
  for (int i = 0; i < 3000; ++i) manyWords += "word ";
  for (int i = 0; i < 300; ++i) blocks += "\u2588";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a 900 KB word", hugeWord},
      {"many words", manyWords},
      {"a size tag", "<size=1000>BIG</size>"},
      {"line breaks", "one\ntwo\nthree\nfour\nfive\nsix\nseven"},
      {"a long word after a short one", "Hi " + std::string(300, 'x')},
      {"wide characters", blocks},
      {"white space before a word", std::string(400, '\t') + " word"},
      {"a stray lead byte", "\xFE\x90\x91\x9A wide"},
  };
  // 400 × 130 canvas units: 200 × 65 pixels, room for two lines.
  Text* label = MakeLabel({400, 130});
  for (bool wrap : {true, false}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + (wrap ? ", wrapped" : ", one line");
      label->wrap = wrap;
      label->SetOutsideText(c.text);
      Frames(1);
      ExpectInside(label->paintedScreenRect(), label->boxScreenRect(), what);
      ExpectInside(Ink(), label->boxScreenRect(), what);
      // The label's texture is about its rectangle's size, not the text's.
      EXPECT_LE(renderer->stats().textureBytes, 4 * 220 * 80) << what;
    }
  }
}

TEST_F(TextKeptInsideTest, TextTooLongIsMadeSmallerThenCutAndShortTextIsUntouched) {
  Text* label = MakeLabel({400, 80});  // one line of 200 pixels
  label->wrap = false;
  label->SetOutsideText("Pilot 7");
  Frames(1);
  const Rect shortText = label->paintedScreenRect();
  label->keepInside = false;
  Frames(1);
  // Text that fits is painted exactly as without the limit.
  EXPECT_EQ(label->paintedScreenRect().width, shortText.width);

  // A little too long: made smaller rather than cut.
  std::string longer = "m";
  label->richText = false;
  while (label->PreferredWidth() < 400 * 1.15f) label->text = longer += "m";
  label->SetOutsideText(longer);
  Frames(1);
  EXPECT_LT(label->paintedScreenRect().height, shortText.height);
  EXPECT_LE(label->paintedScreenRect().width, label->boxScreenRect().width);
  label->minFitScale = 1;
  Frames(1);
  EXPECT_EQ(label->paintedScreenRect().height, shortText.height);

  label->SetOutsideText(std::string(100, 'm'));
  Frames(1);
  const Rect cut = label->paintedScreenRect();
  EXPECT_LE(cut.width, label->boxScreenRect().width);
  // Cut close to the edge, not far short of it.
  EXPECT_GT(cut.width, label->boxScreenRect().width * 0.8f);
}

TEST_F(TextKeptInsideTest, TagsInPlainTextArePaintedAsWritten) {
  Text* label = MakeLabel({1000, 300}, TextAnchor::kUpperLeft);
  label->SetOutsideText("BIG");
  Frames(1);
  const float word = label->paintedScreenRect().width;
  label->SetOutsideText("<size=1000>BIG");
  Frames(1);
  const Rect plain = label->paintedScreenRect();
  // The tag is shown as written, in the label's own size.
  EXPECT_LT(plain.height, 48);
  EXPECT_GT(plain.width, 3 * word);
  label->SetOutsideText("<color=#FF0000>BIG</color>");
  Frames(1);
  EXPECT_GT(label->paintedScreenRect().width, 3 * word);
}

}  // namespace
