// Pictures the game says it will show soon: those made in bands are made a
// band a frame and uploaded once made, the others are made and uploaded one
// a frame, none on a frame that uploaded already, and those with a texture
// keep it however long they wait; the frame that finally shows them makes
// and uploads nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;

namespace {

constexpr int kW = 60, kH = 40, kRowsPerBand = 10;

/// A library picture that counts how its pixels are made.
struct Counted {
  int bandCalls = 0;
  int wholeMakes = 0;
  std::shared_ptr<Sprite> sprite;

  Counted(SpriteLibrary& library, const std::string& name, bool banded, uint8_t red) {
    auto whole = [this, red] {
      ++wholeMakes;
      return render_test::SolidPixels(kW, kH, red, 90, 40);
    };
    SheetBands bands;
    if (banded) {
      bands = {kW, kH, kRowsPerBand, [this, red](std::vector<uint8_t>& rgba, int begin, int end) {
                 ++bandCalls;
                 for (size_t i = static_cast<size_t>(begin) * kW * 4;
                      i < static_cast<size_t>(end) * kW * 4; i += 4) {
                   rgba[i] = red;
                   rgba[i + 1] = 90;
                   rgba[i + 2] = 40;
                   rgba[i + 3] = 255;
                 }
               }};
    }
    // Made when first needed, like the generated art without workers.
    FirstPixels first;
    if (!banded) first = [whole] { return SheetPixels{kW, kH, whole()}; };
    sprite =
        library.AddLater(name, std::move(first), whole, 100.0f, {}, nullptr, {}, std::move(bands));
  }
  int made() const { return bandCalls + wholeMakes; }
};

class ShownSoon : public render_test::RenderFixture {
 protected:
  /// One frame in which each of `pictures` is asked for.
  void FrameAsking(const std::vector<Counted*>& pictures) {
    for (Counted* c : pictures) renderer->ShowSoon(c->sprite);
    Frames(1);
  }
  int64_t uploads() const { return renderer->stats().textureUploads; }

  /// An inactive canvas image per picture, shown by Show().
  void BuildHidden(const std::vector<Counted*>& pictures) {
    Load([&](Scene& s) {
      GameObject* canvas = MakeCanvas(s);
      for (size_t i = 0; i < pictures.size(); ++i) {
        GameObject* o = MakeElement(s, canvas, {-200.0f + 130.0f * static_cast<float>(i), 0},
                                    {120, 80}, "Picture");
        o->AddComponent<Image>()->sprite = pictures[i]->sprite;
        o->SetActive(false);
        hidden_.push_back(o);
      }
    });
  }
  void Show() {
    for (GameObject* o : hidden_) o->SetActive(true);
    Frames(1);
  }
  std::vector<GameObject*> hidden_;
};

TEST_F(ShownSoon, PicturesAreMadeAndUploadedAheadAPictureAFrame) {
  Counted bandedA(renderer->sprites(), "a", true, 200);
  Counted bandedB(renderer->sprites(), "b", true, 150);
  Counted plainC(renderer->sprites(), "c", false, 100);
  Counted plainD(renderer->sprites(), "d", false, 50);
  const std::vector<Counted*> all{&bandedA, &bandedB, &plainC, &plainD};
  BuildHidden(all);
  Frames(1);
  const int64_t start = uploads();

  // The first frame only notes the bands; the plain pictures are made and
  // uploaded one a frame.
  FrameAsking(all);
  EXPECT_EQ(bandedA.bandCalls + bandedB.bandCalls, 0);
  EXPECT_EQ(plainC.wholeMakes + plainD.wholeMakes, 1);
  EXPECT_EQ(uploads(), start + 1);
  FrameAsking(all);
  EXPECT_EQ(plainC.wholeMakes + plainD.wholeMakes, 2);
  EXPECT_EQ(uploads(), start + 2);
  EXPECT_EQ(bandedA.bandCalls, 1);
  EXPECT_EQ(bandedB.bandCalls, 1);

  // Each banded picture gets a band a frame, and its texture once made, one
  // a frame: four bands each, then two uploads.
  for (int i = 0; i < 4; ++i) FrameAsking(all);
  EXPECT_EQ(bandedA.bandCalls, 4);
  EXPECT_EQ(bandedB.bandCalls, 4);
  EXPECT_EQ(uploads(), start + 4);
  EXPECT_EQ(renderer->sprites().HeldPixelBytes(), 0u);  // the textures are the copies

  // Asked for longer than unused textures and idle pixels are kept, they
  // stay; shown at last, nothing is made or uploaded.
  for (int i = 0; i < 1500; ++i) FrameAsking(all);
  Show();
  EXPECT_EQ(uploads(), start + 4);
  for (Counted* c : all) EXPECT_EQ(c->made(), c == &bandedA || c == &bandedB ? 4 : 1);
  // Canvas units are two screen pixels: the first picture is centred at x
  // 170, the last at 365.
  const Rgba8 a = Pixel(170, 480);
  EXPECT_TRUE(render_test::Near(a, 200, 90, 40, 2)) << int(a.r) << "," << int(a.g);
  const Rgba8 d = Pixel(365, 480);
  EXPECT_TRUE(render_test::Near(d, 50, 90, 40, 2)) << int(d.r) << "," << int(d.g);
}

TEST_F(ShownSoon, NothingIsUploadedAheadOnAFrameThatUploadedAndAskingStops) {
  Counted shownNow(renderer->sprites(), "now", false, 220);
  Counted soon(renderer->sprites(), "soon", false, 30);
  BuildHidden({&shownNow});
  Frames(1);
  const int64_t start = uploads();
  // The frame that shows a picture for the first time uploads it: the one
  // asked for waits for the next frame.
  for (GameObject* o : hidden_) o->SetActive(true);
  FrameAsking({&soon});
  EXPECT_EQ(uploads(), start + 1);
  EXPECT_EQ(soon.made(), 0);
  FrameAsking({&soon});
  EXPECT_EQ(uploads(), start + 2);
  EXPECT_EQ(soon.made(), 1);

  // No longer asked for and never shown, its texture goes as any unused one
  // does, and the same picture asked for again is made again.
  Frames(800);
  FrameAsking({&soon});
  EXPECT_EQ(soon.made(), 2);
  // Asked for many times in a frame, or while nothing is drawn, it is listed once.
  for (int i = 0; i < 50; ++i) renderer->ShowSoon(soon.sprite);
  renderer->ShowSoon(nullptr);
  Frames(1);
  EXPECT_EQ(soon.made(), 2);
}

}  // namespace
