// The sprite catalogue: names, sizes, coverage, tiles and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "art/sprites.h"

namespace art {
namespace {

// Drawing everything takes a while in a sanitizer build: draw it once.
const SpriteCatalogue& Catalogue() {
  // Built on the first call and kept until the program ends, so the tests can hold references and
  // pointers into it.
  static const SpriteCatalogue catalogue;
  return catalogue;
}

// Each pixel falls into exactly one of the three groups, so together they add up to the pixel
// count.
struct AlphaCounts {
  long transparent = 0, partial = 0, opaque = 0;
};

AlphaCounts CountAlpha(const Image& img) {
  AlphaCounts c;
  // Pixels are four bytes with alpha last, so the walk starts at byte 3 and moves on by 4.
  for (size_t i = 3; i < img.pixels().size(); i += 4) {
    const uint8_t a = img.pixels()[i];
    if (a == 0) {
      ++c.transparent;
    } else if (a == 255) {
      ++c.opaque;
    } else {
      ++c.partial;
    }
  }
  return c;
}

// An average colour on the 0 to 255 scale of the pixel bytes, kept as doubles so that small
// differences are not rounded away.
struct Mean {
  double r = 0, g = 0, b = 0;
};

// Sums each colour channel along one row and divides by the width. Alpha is ignored, so a
// transparent pixel's colour counts as much as an opaque one's, and the picture must be at least
// one pixel wide.
Mean RowMean(const Image& img, int y) {
  Mean m;
  for (int x = 0; x < img.width(); ++x) {
    const uint8_t* p = img.At(x, y);
    m.r += p[0];
    m.g += p[1];
    m.b += p[2];
  }
  m.r /= img.width();
  m.g /= img.width();
  m.b /= img.width();
  return m;
}

// Straight-line distance between two colours: (10, 20, 30) and (13, 24, 30) differ by 3, 4 and 0,
// which gives 5.
double Distance(Mean a, Mean b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

TEST(SpritesTest, CatalogueHasEveryNameTheGameUsesOnce) {
  std::set<std::string> names;
  for (const NamedImage& s : Catalogue().all()) {
    EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
  }
  // Names that stand alone are listed here; numbered families are added below from their counts,
  // so raising a count also raises what the test asks for.
  std::vector<std::string> required = {"rocket/body",
                                       "rope/segment",
                                       "shield",
                                       "obstacle/box",
                                       "obstacle/ball",
                                       "obstacle/bar",
                                       "obstacle/triangle",
                                       "obstacle/spike",
                                       "obstacle/guide",
                                       "ruby",
                                       "star",
                                       "ui/button/green",
                                       "ui/panel",
                                       "ui/dialog",
                                       "ui/toast",
                                       "ui/progress/back",
                                       "ui/progress/fill",
                                       "ui/icon/pause",
                                       "ui/icon/play",
                                       "ui/icon/home",
                                       "ui/icon/music_on",
                                       "ui/icon/music_off",
                                       "ui/icon/sound_on",
                                       "ui/icon/sound_off",
                                       "ui/icon/shop",
                                       "ui/icon/leaderboard",
                                       "ui/icon/rate",
                                       "ui/icon/close",
                                       "ui/level/locked",
                                       "ui/level/current",
                                       "ui/level/passed",
                                       "ui/result/completed",
                                       "ui/result/failed",
                                       "ui/continue/classic",
                                       "ui/continue/challenge",
                                       "title",
                                       "splash/logo",
                                       "splash/mascot",
                                       "splash/background",
                                       "flash"};
  for (int i = 0; i < kTileCount; ++i) required.push_back("tile/" + std::to_string(i));
  for (int i = 0; i < kStripCount; ++i) required.push_back("strip/" + std::to_string(i));
  for (int i = 0; i < kCharacterCount; ++i) required.push_back("character/" + std::to_string(i));
  for (int i = 0; i < kFlameFrames; ++i) required.push_back("rocket/flame/" + std::to_string(i));
  for (int i = 0; i < kFireworksFrames; ++i) required.push_back("fireworks/" + std::to_string(i));
  // Checks one way only: each required name must exist, but extra sprites are allowed.
  for (const std::string& name : required) EXPECT_TRUE(names.count(name)) << "missing " << name;
  // Unknown names are answered with null by Find and with an empty picture by MakeIcon.
  EXPECT_EQ(Catalogue().Find("no/such/sprite"), nullptr);
  EXPECT_TRUE(MakeIcon("no_such_icon").empty());
}

TEST(SpritesTest, EveryPictureHasContentAndSoftEdges) {
  for (const NamedImage& s : Catalogue().all()) {
    SCOPED_TRACE(s.name);
    // An assertion that fails here ends the whole test, not just this sprite, since the checks
    // below need real pixels.
    ASSERT_FALSE(s.image.empty());
    // The width is widened before multiplying, so the product is worked out in size_t.
    ASSERT_EQ(s.image.pixels().size(), static_cast<size_t>(s.image.width()) * s.image.height() * 4);
    const AlphaCounts c = CountAlpha(s.image);
    EXPECT_GT(c.partial + c.opaque, 0) << "fully transparent";
    // Anything with a transparent surround must reach it through partly
    // covered pixels: no jagged, hard-cut outlines.
    if (c.transparent > 0) {
      // Pictures without a single transparent pixel, such as the tiles, have no outline to check
      // and skip this.
      EXPECT_GT(c.partial, 0);
    }
    // Nothing but the pictures drawn at their final size needs more than a
    // 1080-wide screen's worth of pixels per canvas unit.
    EXPECT_GE(s.canvasUnitsPerPixel, 1.0f);
  }
}

TEST(SpritesTest, TilesAreOpaqueSeamlessAndDistinct) {
  std::vector<Mean> means;
  for (int i = 0; i < kTileCount; ++i) {
    const NamedImage* tile = Catalogue().Find("tile/" + std::to_string(i));
    ASSERT_NE(tile, nullptr);
    SCOPED_TRACE(tile->name);
    // Sizes are compared in canvas units, so a tile 540 pixels wide passes at 2 units per pixel.
    // Resolution can change as long as the product stays the same.
    EXPECT_EQ(tile->image.width() * tile->canvasUnitsPerPixel, 1080);
    EXPECT_EQ(tile->image.height() * tile->canvasUnitsPerPixel, 1250);
    // All pixels must be fully opaque, as one partly covered pixel would let the background
    // through.
    EXPECT_EQ(CountAlpha(tile->image).opaque,
              static_cast<long>(tile->image.width()) * tile->image.height());
    // Tiles stack on each other: the last row continues into the first.
    const Image& img = tile->image;
    // seam adds up the colour differences between the last row and the first, which meet when
    // tiles are stacked. inner does the same for two neighbouring rows in the middle, as a measure
    // of how much this picture changes from row to row anyway.
    double seam = 0, inner = 0;
    for (int x = 0; x < img.width(); ++x) {
      for (int ch = 0; ch < 3; ++ch) {
        seam += std::abs(img.At(x, img.height() - 1)[ch] - img.At(x, 0)[ch]);
        inner += std::abs(img.At(x, img.height() / 2)[ch] - img.At(x, img.height() / 2 + 1)[ch]);
      }
    }
    // The seam may be up to twice the ordinary change, plus one level per channel in each column.
    // That allowance matters for flat pictures: with inner at 0 and a width of 540, the sum must
    // stay below 1620.
    EXPECT_LT(seam, inner * 2 + img.width() * 3.0) << "visible seam between stacked tiles";
    // The middle row stands for the tile's overall colour in the comparison below.
    means.push_back(RowMean(img, img.height() / 2));
  }
  for (size_t a = 0; a < means.size(); ++a) {
    // Starting at a + 1 compares each pair once and never a tile with itself, whose distance would
    // be 0.
    for (size_t b = a + 1; b < means.size(); ++b) {
      EXPECT_GT(Distance(means[a], means[b]), 25) << "tiles " << a << " and " << b << " look alike";
    }
  }
}

TEST(SpritesTest, EachStripBlendsIntoTheTileOfItsIndex) {
  for (int i = 0; i < kTileCount; ++i) {
    const Image& strip = Catalogue().Find("strip/" + std::to_string(i))->image;
    // A strip has to span the full tile width to cover the join from side to side.
    ASSERT_EQ(strip.width(), kTileWidth);
    // The strip's bottom row sits on the tile below: it must match that
    // tile's colour better than any other tile's.
    const Mean bottom = RowMean(strip, strip.height() - 1);
    int closest = -1;
    // Larger than any possible distance, which is at most about 442 between black and white, so
    // the first tile always replaces it. On a tie the lower index stays, because only a smaller
    // distance counts.
    double best = 1e9;
    for (int t = 0; t < kTileCount; ++t) {
      const Image& tile = Catalogue().Find("tile/" + std::to_string(t))->image;
      // Row 0 is the tile's top edge, the one the strip's bottom row has to match.
      const double d = Distance(bottom, RowMean(tile, 0));
      if (d < best) {
        best = d;
        closest = t;
      }
    }
    EXPECT_EQ(closest, i);
    // Some pixels must be fully transparent, or the strip would hide the tile above behind a hard
    // edge.
    EXPECT_EQ(CountAlpha(strip).transparent > 0, true)
        << "strip " << i << " should leave the tile above visible";
  }
}

TEST(SpritesTest, AnimationFramesShareASizeAndChange) {
  // The prefixes are made std::string here so that the frame number can be appended with plus
  // below.
  for (const auto& [prefix, frames] : {std::pair{std::string("rocket/flame/"), kFlameFrames},
                                       std::pair{std::string("fireworks/"), kFireworksFrames}}) {
    const Image& first = Catalogue().Find(prefix + "0")->image;
    // Starts at 1 because frame 0 is the reference for size and each frame is also compared with
    // the one before it.
    for (int f = 1; f < frames; ++f) {
      const Image& img = Catalogue().Find(prefix + std::to_string(f))->image;
      EXPECT_EQ(img.width(), first.width()) << prefix << f;
      EXPECT_EQ(img.height(), first.height()) << prefix << f;
      const Image& prev = Catalogue().Find(prefix + std::to_string(f - 1))->image;
      // Only neighbouring frames have to differ; an animation may return to an earlier picture
      // later.
      EXPECT_NE(img.pixels(), prev.pixels()) << prefix << f << " repeats the frame before";
    }
  }
}

TEST(SpritesTest, DrawingIsDeterministicOnAnyNumberOfThreads) {
  // A few of the more involved pictures drawn again on this thread...
  EXPECT_EQ(MakeTile(4).pixels(), Catalogue().Find("tile/4")->image.pixels());
  // The catalogue's copy and this one must agree to the byte, so drawing may not depend on what
  // was drawn before it or on which thread.
  EXPECT_EQ(MakeCharacter(2).pixels(), Catalogue().Find("character/2")->image.pixels());
  EXPECT_EQ(MakeTitle().pixels(), Catalogue().Find("title")->image.pixels());
  // ...and the whole catalogue on a different number of workers.
  const std::vector<NamedImage> again = GenerateAllSprites(3);
  // The loop indexes both lists, so their lengths must agree first. The order has to match too,
  // whichever worker finishes first.
  ASSERT_EQ(again.size(), Catalogue().all().size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, Catalogue().all()[i].name);
    EXPECT_EQ(again[i].image.pixels(), Catalogue().all()[i].image.pixels()) << again[i].name;
  }
}

// The track's tiles and strips can be made a band of rows at a time: each
// one, drawn band by band through its recipe, is byte for byte the picture
// of the catalogue, in the recipe's own bands and in ones that do not divide
// the picture evenly.
TEST(SpritesTest, TilesAndStripsDrawnInBandsAreTheSamePictures) {
  // Counts the recipes really tested, because the loop skips those without bands and would
  // otherwise pass with none at all.
  int banded = 0;
  for (const SpriteRecipe& recipe : SpriteRecipes()) {
    // An empty start function means that the sprite is not offered in bands.
    if (!recipe.bands.start) continue;
    SCOPED_TRACE(recipe.name);
    ++banded;
    const Image& whole = Catalogue().Find(recipe.name)->image;
    // The picture below is allocated from the recipe's own size, so that size has to match the
    // catalogue first.
    ASSERT_EQ(recipe.bands.width, whole.width());
    ASSERT_EQ(recipe.bands.height, whole.height());
    // A band of 0 rows would be skipped by the loop below without a check, and a negative one
    // would never reach the bottom.
    ASSERT_GT(recipe.bands.rowsPerBand, 0);
    // The home sky and ground and one of each other kind also in odd bands.
    const bool odd = recipe.name == "tile/0" || recipe.name == "tile/6" ||
                     recipe.name == "strip/11" || recipe.name == "strip/3";
    // The second entry is 23 for the chosen names and 0 for the others, where 0 means no second
    // pass.
    for (int rows : {recipe.bands.rowsPerBand, odd ? 23 : 0}) {
      if (rows == 0) continue;
      Image img(recipe.bands.width, recipe.bands.height);
      // Start is called once for each pass and the function it returns draws all the bands of that
      // pass, from top to bottom.
      const std::function<void(Image&)> draw = recipe.bands.start();
      for (int y = 0; y < img.height(); y += rows) {
        // The last window may reach past the bottom and is cut to the picture. With 100 rows in
        // bands of 23, the fifth band asks for rows 92 to 115 and draws 92 to 99.
        img.SetRowWindow(y, y + rows);
        draw(img);
      }
      EXPECT_EQ(img.pixels(), whole.pixels()) << "in bands of " << rows << " rows";
    }
  }
  // Tiles and strips must all offer bands, and no other sprite may without this count being
  // changed.
  EXPECT_EQ(banded, kTileCount + kStripCount);
}

}  // namespace
}  // namespace art
