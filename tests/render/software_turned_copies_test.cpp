// Turned and mirrored copies drawn into the software renderer's surface by
// our own code must give byte for byte what SDL_RenderCopyExF gives there.
#include "engine/render/software_turned_copies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "noisy_surface.h"

namespace {

// Draws turned and mirrored copies on twin targets, with SDL_RenderCopyExF on one and
// SoftwareTurnedCopies::Draw on the other, and compares the pixels. Draw is given a picture number
// and a frame number and refuses a size it has not met recently, so the comparison calls it for
// frames 1 and 2 and judges the second call. After a refusal the caller draws through SDL. The
// other tests follow the memory held for drawn sizes, through bytes() and Sweep, and the textures
// that must be refused on repeated frames too.
constexpr int kWidth = 200, kHeight = 160;

/// A surface of varied colours and alphas with a software renderer on it,
/// and a picture uploaded to that renderer.
struct Target : render_test::NoisySurface {
  SDL_Texture* texture = nullptr;
  Target(Uint32 textureFormat, int textureWidth, int textureHeight)
      : NoisySurface(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, 11) {
    // A picture with smooth colour, hard edges, see-through and opaque parts.
    std::vector<Uint8> rgba(static_cast<size_t>(textureWidth) * textureHeight * 4);
    for (int y = 0; y < textureHeight; ++y) {
      for (int x = 0; x < textureWidth; ++x) {
        Uint8* p = &rgba[(static_cast<size_t>(y) * textureWidth + x) * 4];
        p[0] = static_cast<Uint8>(x * 255 / textureWidth);
        p[1] = static_cast<Uint8>(y * 255 / textureHeight);
        p[2] = static_cast<Uint8>((x ^ y) * 4);
        // The squared distance from the middle decides alpha: below 90 is opaque, above 600 is
        // clear, and in between 350 gives 255 - 127 = 128. Alpha jumps at both limits, from 255 to
        // about 223 and from about 37 to 0.
        const int ring = (x - textureWidth / 2) * (x - textureWidth / 2) +
                         (y - textureHeight / 2) * (y - textureHeight / 2);
        p[3] = ring < 90 ? 255 : ring > 600 ? 0 : static_cast<Uint8>(255 - ring * 255 / 700);
      }
    }
    SDL_Texture* upload = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, textureWidth, textureHeight);
    SDL_UpdateTexture(upload, nullptr, rgba.data(), textureWidth * 4);
    if (textureFormat == SDL_PIXELFORMAT_RGBA32) {
      texture = upload;
    } else {
      std::vector<Uint8> converted(rgba.size());
      // Converted from the same bytes, so the picture holds the same colours in either format.
      // Both formats used here have four bytes a pixel, hence the equal buffer sizes and pitches.
      SDL_ConvertPixels(textureWidth, textureHeight, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                        textureWidth * 4, textureFormat, converted.data(), textureWidth * 4);
      texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, textureWidth,
                                  textureHeight);
      SDL_UpdateTexture(texture, nullptr, converted.data(), textureWidth * 4);
      SDL_DestroyTexture(upload);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  // Runs before the base destructor, so the texture goes while the renderer it was made with still
  // exists.
  ~Target() { SDL_DestroyTexture(texture); }
};

struct Case {
  std::string name;
  double angle;
  int flip = SDL_FLIP_NONE;
  SDL_Rect src{0, 0, 40, 30};  // of a 40 x 30 picture
  SDL_FRect dst{60, 50, 40, 30};
  // Counted from the corner of dst, not of the surface: 20, 15 is the middle of 40 x 30.
  SDL_FPoint pivot{20, 15};
  SDL_Color tint{255, 255, 255, 255};
  SDL_Rect clip{0, 0, 0, 0};  // none when empty
  Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;
  bool drawnBySdl = false;  // plain copies are left to SDL
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Every quarter turn and some odd angles, each plain and mirrored.
  for (double angle : {0.0, 90.0, 180.0, 270.0, -90.0, 450.0, 33.3, -147.9, 359.99, 0.01}) {
    // Flips: none, across, upside down, both.
    for (int flip : {0, 1, 2, 3}) {
      Case c{"angle " + std::to_string(angle) + " flip " + std::to_string(flip), angle, flip};
      // Exactly zero and unmirrored: 0.01 and 359.99 must still be turned by our code, and angle 0
      // must be drawn by it when mirrored.
      c.drawnBySdl = flip == SDL_FLIP_NONE && angle == 0;
      cases.push_back(c);
    }
  }
  Case c{"a full turn is a plain copy", 360};
  c.drawnBySdl = true;
  cases.push_back(c);
  c = {"stretched to another size, fractional place", 21.5};
  c.dst = {47.6f, 33.2f, 71.9f, 52.4f};
  // Half of 71.9 x 52.4, so the stretched picture turns about its own middle.
  c.pivot = {35.95f, 26.2f};
  cases.push_back(c);
  c = {"shrunk, quarter turn", 90};
  c.dst = {20, 20, 23, 17};
  cases.push_back(c);
  c = {"part of the picture", -62};
  c.src = {8, 5, 24, 20};
  c.dst = {70, 60, 24, 20};
  c.pivot = {12, 10};
  cases.push_back(c);
  c = {"part of the picture, stretched and mirrored", 140, SDL_FLIP_HORIZONTAL};
  c.src = {4, 2, 30, 25};
  c.dst = {40, 30, 90, 75};
  c.pivot = {45, 37.5f};
  cases.push_back(c);
  c = {"pivot at a corner", 75};
  c.pivot = {0, 0};
  cases.push_back(c);
  c = {"pivot outside the picture", -30};
  c.pivot = {-25.5f, 60.25f};
  cases.push_back(c);
  c = {"tinted", 48};
  c.tint = {200, 120, 40, 255};
  cases.push_back(c);
  c = {"faded", 48};
  c.tint = {255, 255, 255, 128};
  cases.push_back(c);
  c = {"tinted and nearly gone", 200, SDL_FLIP_VERTICAL};
  c.tint = {90, 255, 160, 1};
  cases.push_back(c);
  c = {"clip cuts into it", 25};
  c.clip = {70, 45, 25, 30};
  cases.push_back(c);
  c = {"clip beside it", 25};
  // Nothing of the picture shows through this clip, yet Draw still has to return true.
  c.clip = {150, 120, 20, 20};
  cases.push_back(c);
  c = {"partly off the top left", 65};
  c.dst = {-25.5f, -12.7f, 40, 30};
  cases.push_back(c);
  c = {"partly off the bottom right, stretched", 170};
  c.dst = {170.2f, 140.9f, 60, 45};
  c.pivot = {30, 22.5f};
  cases.push_back(c);
  c = {"picture in the target's order", 33.3, SDL_FLIP_HORIZONTAL};
  c.textureFormat = SDL_PIXELFORMAT_ARGB8888;
  cases.push_back(c);
  c = {"picture in the target's order, stretched", 270};
  c.textureFormat = SDL_PIXELFORMAT_ARGB8888;
  c.dst = {50, 40, 61, 45};
  cases.push_back(c);
  return cases;
}

TEST(SoftwareTurnedCopies, DrawnLikeTheSoftwareRenderer) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Target sdl(c.textureFormat, 40, 30), ours(c.textureFormat, 40, 30);
    ASSERT_TRUE(sdl.texture && ours.texture);
    for (Target* t : {&sdl, &ours}) {
      SDL_RenderSetClipRect(t->renderer, c.clip.w > 0 ? &c.clip : nullptr);
      // Something still queued when the copy comes: it must land first.
      SDL_SetRenderDrawColor(t->renderer, 40, 200, 90, 150);
      const SDL_FRect under{55, 45, 30, 30};
      SDL_RenderFillRectF(t->renderer, &under);
      SDL_SetTextureColorMod(t->texture, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(t->texture, c.tint.a);
    }
    const auto flip = static_cast<SDL_RendererFlip>(c.flip);
    SDL_RenderCopyExF(sdl.renderer, sdl.texture, &c.src, &c.dst, c.angle, &c.pivot, flip);

    // A new object for each case, so a source kept for picture 1 in one case cannot serve the
    // next, which has its own texture.
    engine::SoftwareTurnedCopies copies(ours.renderer);
    // A size is kept once it is drawn on two frames in a row.
    EXPECT_FALSE(
        copies.Draw(ours.surface, ours.texture, 1, c.src, c.dst, c.angle, c.pivot, flip, 1));
    // The same arguments one frame later. Had the refused first call touched the surface, the
    // comparison below would show it.
    const bool drawn =
        copies.Draw(ours.surface, ours.texture, 1, c.src, c.dst, c.angle, c.pivot, flip, 2);
    EXPECT_EQ(drawn, !c.drawnBySdl);
    if (!drawn)
      SDL_RenderCopyExF(ours.renderer, ours.texture, &c.src, &c.dst, c.angle, &c.pivot, flip);
    SDL_RenderFlush(sdl.renderer);
    SDL_RenderFlush(ours.renderer);

    EXPECT_EQ(render_test::PixelsThatDiffer(sdl.surface, ours.surface), "");
  }
}

TEST(SoftwareTurnedCopies, ASourceIsKeptWhileItsSizeIsDrawnAndLetGoAfter) {
  Target t(SDL_PIXELFORMAT_RGBA32, 40, 30);
  engine::SoftwareTurnedCopies copies(t.renderer);
  const SDL_Rect src{0, 0, 40, 30};
  const SDL_FPoint pivot{30, 22};
  // Width and frame vary while the rest is fixed, so a changed width is what makes a draw a new
  // size.
  auto draw = [&](float width, int64_t frame) {
    const SDL_FRect dst{10, 10, width, 45};
    return copies.Draw(t.surface, t.texture, 7, src, dst, 30, pivot, SDL_FLIP_NONE, frame);
  };
  // A size that changes every frame (a piece growing in) is left to SDL.
  EXPECT_FALSE(draw(50, 1));
  EXPECT_FALSE(draw(51, 2));
  EXPECT_FALSE(draw(52, 3));
  EXPECT_EQ(copies.bytes(), 0);
  EXPECT_TRUE(draw(52, 4));
  // One four-byte pixel for each pixel of the 52 x 45 target makes 9360 bytes. The widths 50 and
  // 51, drawn once, hold nothing.
  EXPECT_EQ(copies.bytes(), 52 * 45 * 4);
  EXPECT_TRUE(draw(52, 5));
  // Drawn a frame ago and not picked by the callback, the source stays. The next Sweep has the
  // same numbers but drops it, because its callback picks picture 7.
  copies.Sweep(6, 10, [](uint64_t) { return false; });
  EXPECT_EQ(copies.bytes(), 52 * 45 * 4);
  copies.Sweep(6, 10, [](uint64_t picture) { return picture == 7; });
  EXPECT_EQ(copies.bytes(), 0);
  EXPECT_FALSE(draw(52, 40));
  // An animation's frames come round again within a few frames; a size back
  // only after a long while is not worth keeping.
  EXPECT_FALSE(draw(70, 100));
  // 31 frames after frame 100 is too long a gap, but this refused draw still counts as a sighting:
  // frame 150 comes 19 frames after it and is accepted.
  EXPECT_FALSE(draw(70, 131));
  EXPECT_TRUE(draw(70, 150));
}

TEST(SoftwareTurnedCopies, UnblendedOrNotThirtyTwoBitPicturesAreLeftToSdl) {
  Target t(SDL_PIXELFORMAT_RGBA32, 40, 30);
  engine::SoftwareTurnedCopies copies(t.renderer);
  const SDL_Rect src{0, 0, 40, 30};
  const SDL_FRect dst{10, 10, 40, 30};
  const SDL_FPoint pivot{20, 15};
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
  // Three frames, because a first draw is refused even for a picture that can be drawn; the later
  // ones show that the blend mode is the reason.
  for (int64_t frame : {1, 2, 3}) {
    EXPECT_FALSE(copies.Draw(t.surface, t.texture, 1, src, dst, 45, pivot, SDL_FLIP_NONE, frame));
  }
  SDL_Texture* rgb565 =
      SDL_CreateTexture(t.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STATIC, 40, 30);
  // Blending is turned on so that the 16-bit format, not the blend mode, is what causes the
  // refusal.
  SDL_SetTextureBlendMode(rgb565, SDL_BLENDMODE_BLEND);
  for (int64_t frame : {1, 2, 3}) {
    EXPECT_FALSE(copies.Draw(t.surface, rgb565, 2, src, dst, 45, pivot, SDL_FLIP_NONE, frame));
  }
  SDL_DestroyTexture(rgb565);
}

}  // namespace
