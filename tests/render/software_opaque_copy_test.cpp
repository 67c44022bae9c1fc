// Plain copies written into the software renderer's surface by our own code
// must give byte for byte what SDL_RenderCopyF gives there, and every other
// copy must be left to SDL.
#include "engine/render/software_opaque_copy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "noisy_surface.h"

namespace {

// Runs each case on twin targets built with the same arguments: SDL_RenderCopyF draws on one,
// CopyOpaqueUnscaled on the other. Both get the same viewport, clip, scale and texture state, and
// a blended fill that may still be queued. CopyOpaqueUnscaled writes to the surface itself and
// reports whether it drew; when it declines, SDL draws there instead. Both renderers are flushed
// before the surfaces are compared, since work still queued would be missing from the pixels.
constexpr int kWidth = 200, kHeight = 160;
constexpr int kPictureWidth = 60, kPictureHeight = 40;

/// A surface of noise with a software renderer on it, and a streaming
/// picture of other noise (opaque or not: the copy must not care).
struct Target : render_test::NoisySurface {
  SDL_Texture* texture = nullptr;
  explicit Target(Uint32 textureFormat, int access = SDL_TEXTUREACCESS_STREAMING)
      : NoisySurface(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, 5) {
    texture = SDL_CreateTexture(renderer, textureFormat, access, kPictureWidth, kPictureHeight);
    // The fixed seed gives both targets of a case the same picture. The raw 32-bit values vary the
    // alpha byte too, so a copy that took alpha into account would differ.
    std::mt19937 noise(9);
    std::vector<Uint32> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    for (Uint32& p : pixels) p = noise();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kPictureWidth * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  }
  ~Target() { SDL_DestroyTexture(texture); }
};

struct Case {
  std::string name;
  SDL_FRect dst{70, 50, kPictureWidth, kPictureHeight};
  bool wholeTexture = true;
  SDL_Rect src{0, 0, kPictureWidth, kPictureHeight};
  SDL_Rect clip{0, 0, 0, 0};      // none when empty
  SDL_Rect viewport{0, 0, 0, 0};  // the whole surface when empty
  // Checked against the returned bool, so a case handled by the wrong side fails even when the
  // pixels agree.
  bool ours = true;               // drawn by our code, not left to SDL
  // What makes it no plain copy:
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_Color mod{255, 255, 255, 255};
  Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888;
  int access = SDL_TEXTUREACCESS_STREAMING;
  float scale = 1;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"whole picture, whole pixels"});
  Case c{"fractional place, cut toward zero"};
  // Cut to 70, 50 and 60 x 40, which is the picture's own size, so it still counts as unscaled.
  c.dst = {70.9f, 50.6f, 60.7f, 40.2f};
  cases.push_back(c);
  // Assigning a braced list builds a new Case, so fields set for the previous case fall back to
  // their defaults.
  c = {"fractional place left of and above the surface"};
  // -0.6 becomes 0 and -3.7 becomes -3, not -1 and -4: three rows are lost at the top and 37
  // remain.
  c.dst = {-0.6f, -3.7f, 60, 40};
  cases.push_back(c);
  c = {"off the left and top"};
  c.dst = {-25, -17, 60, 40};
  cases.push_back(c);
  c = {"off the right and bottom"};
  c.dst = {171, 139, 60, 40};
  cases.push_back(c);
  c = {"wholly off the surface"};
  c.dst = {250, 10, 60, 40};
  cases.push_back(c);
  c = {"part of the picture"};
  c.wholeTexture = false;
  c.src = {12, 7, 30, 20};
  c.dst = {40, 90, 30, 20};
  cases.push_back(c);
  c = {"a part reaching past the picture is cut to it first"};
  c.wholeTexture = false;
  // Columns 40 to 69 and rows 30 to 49 are asked of a 60 x 40 picture, which leaves 20 x 10. That
  // equals the size of dst, so nothing is stretched.
  c.src = {40, 30, 30, 20};
  c.dst = {40, 90, 20, 10};
  cases.push_back(c);
  c = {"clip cuts into it"};
  c.clip = {90, 40, 25, 30};
  cases.push_back(c);
  c = {"clip beside it"};
  c.clip = {0, 0, 20, 20};
  cases.push_back(c);
  c = {"viewport moved, clip inside it"};
  c.viewport = {15, 25, 150, 120};
  // Places count from the viewport's corner: the picture starts at 55, 45 on the surface and the
  // clip spans columns 45 to 94, so 40 of its 60 columns show.
  c.dst = {40, 20, 60, 40};
  c.clip = {30, 10, 50, 60};
  cases.push_back(c);
  c = {"viewport cuts it"};
  c.viewport = {0, 0, 100, 70};
  cases.push_back(c);

  c = {"stretched", {70, 50, 61, 40}, true};
  c.ours = false;
  cases.push_back(c);
  c = {"a part reaching past the picture, drawn at its asked size"};
  c.wholeTexture = false;
  c.src = {40, 30, 30, 20};
  // The source is cut to 20 x 10 but dst stays 30 x 20, which makes this a stretch.
  c.dst = {40, 90, 30, 20};
  c.ours = false;
  cases.push_back(c);
  c = {"blended"};
  c.blend = SDL_BLENDMODE_BLEND;
  c.ours = false;
  cases.push_back(c);
  c = {"tinted"};
  c.mod = {255, 200, 255, 255};
  c.ours = false;
  cases.push_back(c);
  c = {"faded"};
  c.mod = {255, 255, 255, 254};
  c.ours = false;
  cases.push_back(c);
  c = {"another pixel order"};
  c.textureFormat = SDL_PIXELFORMAT_ABGR8888;
  c.ours = false;
  cases.push_back(c);
  c = {"a static picture"};
  c.access = SDL_TEXTUREACCESS_STATIC;
  c.ours = false;
  cases.push_back(c);
  c = {"renderer scaled"};
  c.scale = 2;
  c.ours = false;
  cases.push_back(c);
  return cases;
}

TEST(SoftwareOpaqueCopy, DrawnLikeTheSoftwareRendererOrLeftToIt) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Target sdl(c.textureFormat, c.access), ours(c.textureFormat, c.access);
    ASSERT_TRUE(sdl.texture && ours.texture);
    for (Target* t : {&sdl, &ours}) {
      SDL_RenderSetViewport(t->renderer, c.viewport.w > 0 ? &c.viewport : nullptr);
      SDL_RenderSetClipRect(t->renderer, c.clip.w > 0 ? &c.clip : nullptr);
      SDL_RenderSetScale(t->renderer, c.scale, c.scale);
      // Something still queued when the copy comes: it must land first,
      // under the copy.
      SDL_SetRenderDrawColor(t->renderer, 40, 200, 90, 150);
      SDL_SetRenderDrawBlendMode(t->renderer, SDL_BLENDMODE_BLEND);
      const SDL_FRect under{60, 45, 40, 40};
      SDL_RenderFillRectF(t->renderer, &under);
      SDL_SetTextureBlendMode(t->texture, c.blend);
      SDL_SetTextureColorMod(t->texture, c.mod.r, c.mod.g, c.mod.b);
      SDL_SetTextureAlphaMod(t->texture, c.mod.a);
    }
    const SDL_Rect* src = c.wholeTexture ? nullptr : &c.src;
    SDL_RenderCopyF(sdl.renderer, sdl.texture, src, &c.dst);
    const bool drawn =
        engine::CopyOpaqueUnscaled(ours.renderer, ours.surface, ours.texture, src, c.dst);
    EXPECT_EQ(drawn, c.ours);
    // A refusal must leave the surface as it was, since SDL then draws the whole copy and the
    // comparison still has to pass.
    if (!drawn) SDL_RenderCopyF(ours.renderer, ours.texture, src, &c.dst);
    SDL_RenderFlush(sdl.renderer);
    SDL_RenderFlush(ours.renderer);

    EXPECT_EQ(render_test::PixelsThatDiffer(sdl.surface, ours.surface), "");
  }
}

}  // namespace
