#pragma once

#include "art/image.h"
#include "art/paint.h"
#include "art/shape.h"

namespace art {

// Drawing operations of the kit. All of them blend source-over onto the
// picture and touch only the pixels near the shape.

/// Fills `shape`. `softness` is the width in pixels of the edge ramp: 1 gives
/// a crisp anti-aliased edge, larger values a feathered one (shadows, glows).
void Fill(Image& img, const Shape& shape, const Paint& paint, float softness = 1.0f);

/// Draws an outline of `width` pixels centred on the shape's edge.
void Stroke(Image& img, const Shape& shape, float width, const Paint& paint);

/// A soft drop shadow: the shape moved by `offset`, feathered over `blur` pixels.
void Shadow(Image& img, const Shape& shape, Vec offset, float blur, Rgba color);

/// A soft halo around the shape, fading out over `radius` pixels.
void Glow(Image& img, const Shape& shape, float radius, Rgba color);
void Glow(Image& img, const Shape& shape, float radius, const Paint& paint);

/// A glossy highlight: the upper part of `shape`, shrunk by `inset`, filled
/// with white fading from `alpha` at the top to nothing at `fraction` of the height.
void Highlight(Image& img, const Shape& shape, float inset, float alpha, float fraction = 0.55f);

}  // namespace art
