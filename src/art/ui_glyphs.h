#pragma once

#include "art/shape.h"

// Simple pictogram shapes, each fitting a square of `size` pixels around `c`.
namespace art::glyphs {

Shape Pause(Vec c, float size);
Shape Play(Vec c, float size);
Shape Home(Vec c, float size);
Shape Note(Vec c, float size);
Shape Speaker(Vec c, float size);
Shape SoundWaves(Vec c, float size);
/// A diagonal bar and the gap around it, for the "off" variants.
Shape Slash(Vec c, float size);
Shape SlashGap(Vec c, float size);
Shape Bag(Vec c, float size);
Shape Podium(Vec c, float size);
Shape Star(Vec c, float size);
Shape Cross(Vec c, float size);
Shape Check(Vec c, float size);
Shape Gear(Vec c, float size);
Shape Replay(Vec c, float size);
Shape Arrow(Vec c, float size, bool right);
Shape Lock(Vec c, float size);
Shape Video(Vec c, float size);

}  // namespace art::glyphs
