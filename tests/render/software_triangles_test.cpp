// Blended triangles drawn into the software renderer's surface by our own
// code must give byte for byte what SDL's software renderer gives for the
// same SDL_RenderGeometry call.
#include "engine/render/software_triangles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "noisy_surface.h"

namespace {

// Blends each case's triangle list over two noisy surfaces made alike, through SDL_RenderGeometry
// on one and FillBlendedTriangles on the other, in two 32-bit formats, then compares the raw
// bytes. Fan turns outlines into triangle lists, and Vertices gives each corner the case's single
// colour. CanBlendTrianglesInto has to accept the surface before FillBlendedTriangles is called on
// it; a separate test covers surfaces it must refuse. A fill queued beforehand checks that
// FillBlendedTriangles, which writes to the surface itself, keeps the drawing order.
struct Target : render_test::NoisySurface {
  Target(Uint32 format, int width, int height) : NoisySurface(format, width, height, 7) {}
  const Uint8* bytes() const { return static_cast<const Uint8*>(surface->pixels); }
  // Counts by pitch, so padding at the row ends, if there is any, is compared too.
  size_t size() const { return static_cast<size_t>(surface->pitch) * surface->h; }
};

struct Case {
  std::string name;
  std::vector<SDL_FPoint> points;  // a triangle list
  SDL_Color colour;
  // A flag of its own, because a clip that lets nothing through is a case too and must not be
  // taken for no clip.
  bool clipped = false;
  SDL_Rect clip{};
};

/// The triangles of a fan over `outline`, as shapes are filled.
std::vector<SDL_FPoint> Fan(const std::vector<SDL_FPoint>& outline) {
  std::vector<SDL_FPoint> out;
  // Testing i + 1 < size() rather than i < size() - 1 keeps an empty outline from wrapping round.
  // Four corners give triangles 0,1,2 and 0,2,3; fewer than three corners give nothing.
  for (size_t i = 1; i + 1 < outline.size(); ++i) {
    out.insert(out.end(), {outline[0], outline[i], outline[i + 1]});
  }
  return out;
}

std::vector<Case> Cases() {
  const SDL_Color warm{255, 244, 220, 217}, cool{20, 24, 48, 178}, grey{128, 128, 128, 102};
  // The colours are see-through, so a pixel on an edge shared by two triangles gives itself away
  // if it is blended twice or left out.
  std::vector<Case> cases = {
      {"sub-pixel corners", {{10.3f, 5.7f}, {70.9f, 12.2f}, {20.5f, 80.99f}}, warm},
      {"the same, wound the other way", {{10.3f, 5.7f}, {20.5f, 80.99f}, {70.9f, 12.2f}}, warm},
      {"thin sliver", {{2, 3}, {150, 4}, {150, 6.5f}}, cool},
      {"one pixel high sliver", {{0, 40}, {159, 40.9f}, {80, 41.2f}}, cool},
      {"flat (nothing drawn)", {{5, 5}, {50, 5}, {100, 5}}, cool},
      {"partly off every edge", {{-30, -20}, {190, 60}, {40, 150}}, grey},
      {"wholly off the surface", {{-50, -50}, {-10, -40}, {-20, -5}}, grey},
      {"negative corners cut toward zero", {{-0.7f, -0.2f}, {40.5f, -0.9f}, {-0.5f, 30.5f}}, warm},
      {"corners far off the surface", {{-30000, 10}, {30000, 20}, {80, 100}}, cool},
      {"fan of a turned piece with shared edges",
       Fan({{80, 10},
            {120.4f, 30.2f},
            {130.7f, 70.1f},
            {95.2f, 105.8f},
            {50.3f, 100.6f},
            {30.9f, 60.4f},
            {45.5f, 22.3f}}),
       warm},
      {"upright box (filled as a rectangle)", Fan({{20, 20}, {90, 20}, {90, 70}, {20, 70}}), cool},
      {"upright box with fractional corners",
       Fan({{20.6f, 20.2f}, {90.9f, 20.2f}, {90.9f, 70.7f}, {20.6f, 70.7f}}), grey},
      {"box thinner than a pixel", Fan({{10, 30.2f}, {120, 30.2f}, {120, 30.7f}, {10, 30.7f}}),
       warm},
      {"box then a turned triangle",
       [] {
         auto p = Fan({{20, 20}, {90, 20}, {90, 70}, {20, 70}});
         p.insert(p.end(), {{100, 10}, {150, 50}, {110, 90}});
         return p;
       }(),
       cool},
      {"two boxes in one list",
       [] {
         auto p = Fan({{5, 5}, {60, 5}, {60, 40}, {5, 40}});
         // Overlaps the first box over x 50 to 60 and y 30 to 40, where the colour has to be
         // blended twice.
         auto q = Fan({{50, 30}, {140, 30}, {140, 110}, {50, 110}});
         p.insert(p.end(), q.begin(), q.end());
         return p;
       }(),
       warm},
      {"clipped to a rectangle",
       Fan({{80, 5}, {150, 60}, {80, 115}, {10, 60}}),
       grey,
       true,
       {30, 25, 70, 50}},
      {"clip outside the surface", {{10, 10}, {100, 20}, {50, 90}}, warm, true, {-40, -40, 30, 30}},
      {"empty clip", {{10, 10}, {100, 20}, {50, 90}}, warm, true, {-1, -1, 1, 1}},
  };
  // Every alpha's rounding, over the varied background.
  for (Uint8 alpha : {0, 1, 2, 63, 64, 127, 128, 129, 191, 217, 253, 254}) {
    // The cast wraps: alpha 64 gives 448, stored as 192, so red jumps about while green falls
    // steadily as alpha rises.
    const SDL_Color colour{static_cast<Uint8>(alpha * 7), static_cast<Uint8>(255 - alpha),
                           static_cast<Uint8>(alpha / 3 + 40), alpha};
    cases.push_back({"alpha " + std::to_string(alpha),
                     Fan({{3, 3}, {150, 8.5f}, {140.2f, 110}, {12.7f, 100}}), colour});
  }
  return cases;
}

std::vector<SDL_Vertex> Vertices(const Case& c) {
  std::vector<SDL_Vertex> out;
  for (SDL_FPoint p : c.points) out.push_back({p, c.colour, {0, 0}});
  return out;
}

/// Something SDL still has queued when the triangles come: it must land first.
void QueueAFill(SDL_Renderer* r) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 40, 200, 90, 150);
  const SDL_FRect under{15, 15, 60, 60};
  SDL_RenderFillRectF(r, &under);
}

TEST(SoftwareTriangles, BlendedLikeTheSoftwareRenderer) {
  // The second format has no alpha channel; its fourth byte carries no colour but is compared all
  // the same.
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ": " + c.name);
      Target sdl(format, 160, 120), ours(format, 160, 120);
      ASSERT_TRUE(sdl.renderer && ours.renderer);
      ASSERT_TRUE(engine::CanBlendTrianglesInto(ours.surface));
      for (Target* t : {&sdl, &ours}) {
        SDL_RenderSetClipRect(t->renderer, c.clipped ? &c.clip : nullptr);
        QueueAFill(t->renderer);
        // Without a texture, SDL_RenderGeometry takes its blend mode from the renderer's draw
        // blend mode.
        SDL_SetRenderDrawBlendMode(t->renderer, SDL_BLENDMODE_BLEND);
      }
      const std::vector<SDL_Vertex> v = Vertices(c);
      const int count = static_cast<int>(v.size());
      SDL_RenderGeometry(sdl.renderer, nullptr, v.data(), count, nullptr, 0);
      engine::FillBlendedTriangles(ours.renderer, ours.surface, v.data(), count);
      SDL_RenderFlush(sdl.renderer);
      SDL_RenderFlush(ours.renderer);
      ASSERT_EQ(sdl.size(), ours.size());
      size_t differing = 0, first = 0;
      // Walks from the end, so the last value stored in first is the lowest differing byte.
      for (size_t i = sdl.size(); i-- > 0;) {
        if (sdl.bytes()[i] != ours.bytes()[i]) {
          ++differing;
          first = i;
        }
      }
      // With 160 pixels of 4 bytes in a row, byte 1294 lies in pixel 323 and is reported as (3,
      // 2).
      EXPECT_EQ(differing, 0u) << "first at byte " << first << " (pixel " << first / 4 % 160 << ", "
                               << first / 4 / 160 << ")";
    }
  }
}

TEST(SoftwareTriangles, OnlyThirtyTwoBitTargetsWithTheUsualColourOrder) {
  // The first has 32 bits but red and blue swapped; the others have 16 and 24 bits a pixel.
  for (Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, format);
    EXPECT_FALSE(engine::CanBlendTrianglesInto(s)) << SDL_GetPixelFormatName(format);
    SDL_FreeSurface(s);
  }
  EXPECT_FALSE(engine::CanBlendTrianglesInto(nullptr));
}

}  // namespace
