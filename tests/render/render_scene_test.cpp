// Real drawing into the headless surface, checked at a few pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/rect_mask.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

using namespace engine;
using render_test::Near;
using render_test::SolidPixels;

namespace {

class RenderSceneTest : public render_test::RenderFixture {};

std::shared_ptr<Sprite> Square(const char* name, uint8_t r, uint8_t g, uint8_t b) {
  return Sprite::FromPixels(name, 100, 100, SolidPixels(100, 100, r, g, b));
}

TEST_F(RenderSceneTest, WorldSpriteLandsWhereTheCameraPutsIt) {
  Load([](Scene& s) {
    GameObject* o = s.CreateObject("Red");
    o->transform().SetLocalPosition({2, 3});
    o->AddComponent<SpriteRenderer>()->sprite = Square("red", 255, 0, 0);
  });
  Frames(1);
  // 540 x 960 shows the canvas at half scale: world (2, 3) is canvas (200, 300),
  // screen (370, 330); the 1 x 1 unit sprite covers 50 x 50 pixels around it.
  EXPECT_TRUE(Near(Pixel(370, 330), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(346, 306), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(393, 353), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(370 + 27, 330), 0x20, 0x20, 0x20));
  EXPECT_TRUE(Near(Pixel(370, 330 - 27), 0x20, 0x20, 0x20));
}

TEST_F(RenderSceneTest, WorldOrderIsSortingOrderThenCreation) {
  Load([](Scene& s) {
    auto add = [&](const char* name, Vec2 at, int order, std::shared_ptr<Sprite> sprite) {
      GameObject* o = s.CreateObject(name);
      o->transform().SetLocalPosition(at);
      auto* r = o->AddComponent<SpriteRenderer>();
      r->sprite = std::move(sprite);
      r->sortingOrder = order;
    };
    // Left pair: same order, the later one is on top. Right pair: the
    // earlier one has the higher order and wins.
    add("A", {-2, 0}, 0, Square("r", 255, 0, 0));
    add("B", {-2, 0}, 0, Square("g", 0, 255, 0));
    add("C", {2, 0}, 5, Square("b", 0, 0, 255));
    add("D", {2, 0}, 1, Square("w", 255, 255, 255));
  });
  Frames(1);
  EXPECT_TRUE(Near(Pixel(170, 480), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(370, 480), 0, 0, 255));
}

TEST_F(RenderSceneTest, SpriteFollowsRotationScaleAndColor) {
  SpriteRenderer* bar = nullptr;
  Load([&](Scene& s) {
    GameObject* o = s.CreateObject("Bar");
    o->transform().SetLocalScale({3, 0.4f});  // 3 x 0.4 world units
    o->transform().SetLocalRotation(90);      // now standing upright
    bar = o->AddComponent<SpriteRenderer>();
    bar->sprite = Square("white", 255, 255, 255);
    bar->color = Color{1, 1, 0, 1};
  });
  Frames(1);
  // Upright: 20 px wide and 150 px tall around the centre (270, 480).
  EXPECT_TRUE(Near(Pixel(270, 480 - 70), 255, 255, 0));
  EXPECT_TRUE(Near(Pixel(270 + 30, 480), 0x20, 0x20, 0x20));
  bar->color = Color{1, 1, 0, 0.5f};
  Frames(1);
  // Half alpha over the 0x20 background.
  EXPECT_TRUE(Near(Pixel(270, 480), (255 + 0x20) / 2, (255 + 0x20) / 2, 0x20 / 2, 4));
}

TEST_F(RenderSceneTest, LineRendererDrawsItsPolyline) {
  Load([](Scene& s) {
    auto* line = s.CreateObject("Rope")->AddComponent<LineRenderer>();
    line->points = {{0, 0}, {0, 4}, {3, 4}};
    line->width = 0.2f;
    line->color = Color{0, 1, 0, 1};
  });
  Frames(1);
  EXPECT_TRUE(Near(Pixel(270, 480 - 100), 0, 255, 0));       // on the vertical leg
  EXPECT_TRUE(Near(Pixel(270 + 75, 480 - 200), 0, 255, 0));  // on the horizontal leg
  EXPECT_TRUE(Near(Pixel(270 + 75, 480 - 100), 0x20, 0x20, 0x20));
}

TEST_F(RenderSceneTest, CanvasImageAnchoredToTheTopRightCorner) {
  Load([](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    GameObject* o = MakeElement(s, canvas, {0, 0}, {200, 100});
    auto* rt = o->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    o->AddComponent<Image>()->color = Color{0, 1, 0, 1};
  });
  Frames(1);
  // 200 x 100 canvas units at the top-right: x 440..539, y 0..49.
  EXPECT_TRUE(Near(Pixel(539, 0), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(441, 48), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(438, 20), 0x20, 0x20, 0x20));
  EXPECT_TRUE(Near(Pixel(500, 52), 0x20, 0x20, 0x20));
}

TEST_F(RenderSceneTest, CanvasDrawsOverTheWorld) {
  Load([](Scene& s) {
    s.CreateObject("World")->AddComponent<SpriteRenderer>()->sprite = Square("r", 255, 0, 0);
    GameObject* canvas = MakeCanvas(s);
    MakeElement(s, canvas, {0, 0}, {50, 50})->AddComponent<Image>()->color = Color{0, 0, 1, 1};
  });
  Frames(1);
  EXPECT_TRUE(Near(Pixel(270, 480), 0, 0, 255));
  EXPECT_TRUE(Near(Pixel(270 + 20, 480), 255, 0, 0));
}

TEST_F(RenderSceneTest, NonPortraitWindowIsLetterboxed) {
  ASSERT_TRUE(renderer->SetHeadlessSize(1000, 960));
  Load([](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    GameObject* full = MakeElement(s, canvas, {0, 0}, {0, 0});
    full->GetComponent<RectTransform>()->StretchToParent();
    full->AddComponent<Image>()->color = Color::White();
    // A world sprite far outside the canvas must not paint into the bars.
    GameObject* w = s.CreateObject("Outside");
    w->transform().SetLocalPosition({-7, 0});
    w->AddComponent<SpriteRenderer>()->sprite = Square("r", 255, 0, 0);
  });
  Frames(1);
  // Scale 0.5: the canvas is 540 px wide, centred, bars of 230 px each side.
  EXPECT_FLOAT_EQ(renderer->viewport().offsetX, 230);
  EXPECT_TRUE(Near(Pixel(100, 480), 0, 0, 0));
  EXPECT_TRUE(Near(Pixel(228, 10), 0, 0, 0));
  EXPECT_TRUE(Near(Pixel(232, 10), 255, 255, 255));
  EXPECT_TRUE(Near(Pixel(767, 950), 255, 255, 255));
  EXPECT_TRUE(Near(Pixel(772, 950), 0, 0, 0));
}

TEST_F(RenderSceneTest, SlicedImageKeepsCornersAndFilledImageStopsAtItsAmount) {
  // 30 x 30 sprite: a red 10 px frame around a white centre.
  std::vector<uint8_t> px = SolidPixels(30, 30, 255, 255, 255);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      if (x < 10 || y < 10 || x >= 20 || y >= 20) {
        uint8_t* p = &px[static_cast<size_t>(y * 30 + x) * 4];
        p[1] = p[2] = 0;
      }
    }
  }
  auto panel = Sprite::FromPixels("panel", 30, 30, px, 100, {0.5f, 0.5f}, {10, 10, 10, 10});
  Image* bar = nullptr;
  Load([&](Scene& s) {
    GameObject* canvas = MakeCanvas(s);
    auto* sliced = MakeElement(s, canvas, {0, 400}, {400, 200})->AddComponent<Image>();
    sliced->sprite = panel;
    sliced->type = Image::Type::kSliced;
    bar = MakeElement(s, canvas, {0, -400}, {400, 100})->AddComponent<Image>();
    bar->type = Image::Type::kFilled;
    bar->fillAmount = 0.25f;
    bar->color = Color{0, 0, 1, 1};
  });
  Frames(1);
  // Sliced: 400 x 200 canvas units at (0, 400) -> screen x 170..370, y 230..330;
  // the frame stays 10 canvas units (5 px) wide however wide the panel is.
  EXPECT_TRUE(Near(Pixel(172, 280), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(180, 280), 255, 255, 255));
  EXPECT_TRUE(Near(Pixel(270, 232), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(270, 240), 255, 255, 255));
  // Filled: a quarter of 400 units from the left: screen x 170..220.
  EXPECT_TRUE(Near(Pixel(215, 680), 0, 0, 255));
  EXPECT_TRUE(Near(Pixel(225, 680), 0x20, 0x20, 0x20));
  bar->fillAmount = 0;
  Frames(1);
  EXPECT_TRUE(Near(Pixel(172, 680), 0x20, 0x20, 0x20));
}

TEST_F(RenderSceneTest, CanvasOrderClippingAndRaycastAgree) {
  Image *low = nullptr, *high = nullptr, *clippedChild = nullptr, *hidden = nullptr;
  Load([&](Scene& s) {
    // Made first but drawn last: the higher sorting order.
    GameObject* top = MakeCanvas(s, 10);
    high = MakeElement(s, top, {0, 0}, {100, 100}, "High")->AddComponent<Image>();
    high->color = Color{0, 0, 1, 1};
    GameObject* bottom = MakeCanvas(s, 0);
    low = MakeElement(s, bottom, {0, 0}, {300, 300}, "Low")->AddComponent<Image>();
    low->color = Color{1, 0, 0, 1};
    GameObject* mask = MakeElement(s, bottom, {0, 500}, {200, 200}, "Mask");
    mask->AddComponent<RectMask>();
    clippedChild = MakeElement(s, mask, {150, 0}, {200, 100}, "Clipped")->AddComponent<Image>();
    clippedChild->color = Color{0, 1, 0, 1};
    hidden = MakeElement(s, bottom, {0, -500}, {100, 100}, "Hidden")->AddComponent<Image>();
    hidden->gameObject().SetActive(false);
  });
  Frames(1);
  std::vector<Graphic*> order;
  renderer->CollectCanvasGraphics(*eng().scenes.activeScene(), order);
  EXPECT_EQ(order, (std::vector<Graphic*>{low, clippedChild, high}));

  EXPECT_TRUE(Near(Pixel(270, 480), 0, 0, 255));  // the higher canvas on top
  EXPECT_TRUE(Near(Pixel(270 + 40, 480), 255, 0, 0));
  // The child spans canvas x 50..250 but the mask ends at 100.
  EXPECT_TRUE(Near(Pixel(270 + 40, 230), 0, 255, 0));
  EXPECT_TRUE(Near(Pixel(270 + 60, 230), 0x20, 0x20, 0x20));

  Scene& scene = *eng().scenes.activeScene();
  EXPECT_EQ(renderer->RaycastCanvas(scene, {0, 0}), high);
  EXPECT_EQ(renderer->RaycastCanvas(scene, {120, 0}), low);
  EXPECT_EQ(renderer->RaycastCanvas(scene, {80, 500}), clippedChild);
  EXPECT_EQ(renderer->RaycastCanvas(scene, {200, 500}), nullptr);  // clipped away
  EXPECT_EQ(renderer->RaycastCanvas(scene, {0, -500}), nullptr);   // inactive
  high->raycastTarget = false;
  EXPECT_EQ(renderer->RaycastCanvas(scene, {0, 0}), low);
}

// A picture added before it is made: nothing is made until it is measured or
// drawn, it is made once, and it draws as the same picture made at once.
TEST_F(RenderSceneTest, ASpriteMadeLaterIsMadeOnceWhenFirstNeededAndDrawsTheSame) {
  int made = 0, remade = 0;
  SpriteLibrary library;
  auto later = library.AddLater(
      "later",
      [&made] {
        ++made;
        return SheetPixels{100, 100, SolidPixels(100, 100, 0, 0, 255)};
      },
      [&remade] {
        ++remade;
        return SolidPixels(100, 100, 0, 0, 255);
      },
      100.0f, {});
  EXPECT_EQ(made, 0);
  EXPECT_EQ(later->region().width, 100);
  EXPECT_EQ(later->worldSize().y, 1.0f);
  EXPECT_EQ(made, 1);

  Load([&](Scene& s) {
    GameObject* a = s.CreateObject("Later");
    a->transform().SetLocalPosition({-2, 0});
    a->AddComponent<SpriteRenderer>()->sprite = later;
    GameObject* b = s.CreateObject("AtOnce");
    b->transform().SetLocalPosition({2, 0});
    b->AddComponent<SpriteRenderer>()->sprite = Square("blue", 0, 0, 255);
  });
  Frames(3);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(remade, 0);  // uploaded once: its pixels are not needed again
  for (int dy : {-20, 0, 20}) {
    EXPECT_EQ(Pixel(270 - 100, 480 + dy), Pixel(270 + 100, 480 + dy));
    EXPECT_TRUE(Near(Pixel(270 - 100, 480 + dy), 0, 0, 255));
  }
  // Asked for its pixels again (a texture made anew), the recipe draws them.
  EXPECT_EQ(later->sheet().pixels(), SolidPixels(100, 100, 0, 0, 255));
  EXPECT_EQ(remade, 1);
}

TEST_F(RenderSceneTest, ScreenshotIsAPngOfTheLastFrame) {
  Load([](Scene& s) {
    GameObject* o = s.CreateObject("Red");
    o->AddComponent<SpriteRenderer>()->sprite = Square("red", 255, 0, 0);
  });
  Frames(2);
  auto path = std::filesystem::path(NIMBORA_BINARY_DIR) / "render_screenshot_test.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(renderer->SaveScreenshot(path.string()));
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 540);
  EXPECT_EQ(loaded->h, 960);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  auto at = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Rgba8{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(at(270, 480), 255, 0, 0));
  EXPECT_TRUE(Near(at(10, 10), 0x20, 0x20, 0x20));
  EXPECT_EQ(at(10, 10).a, 255);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);

  EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/shot.png"));
  std::filesystem::remove(path);
}

}  // namespace
