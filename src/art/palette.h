#pragma once

#include "art/color.h"

// The game's colours: bright, saturated accents over a deep blue night sky.
namespace art::palette {

inline constexpr Rgba kSkyDeep = Hex(0x0B1638);
inline constexpr Rgba kSky = Hex(0x17275E);
inline constexpr Rgba kInk = Hex(0x1B1F3B);  // outlines
inline constexpr Rgba kWhite = Hex(0xFFFFFF);
inline constexpr Rgba kCream = Hex(0xFFF4DC);
inline constexpr Rgba kShadow = Hex(0x050A1E, 0.45f);

inline constexpr Rgba kRed = Hex(0xFF4B5C);
inline constexpr Rgba kOrange = Hex(0xFF9A2E);
inline constexpr Rgba kYellow = Hex(0xFFD23F);
inline constexpr Rgba kGreen = Hex(0x4CD964);
inline constexpr Rgba kTeal = Hex(0x2ED3C6);
inline constexpr Rgba kBlue = Hex(0x3DA5FF);
inline constexpr Rgba kPurple = Hex(0xA66CFF);
inline constexpr Rgba kPink = Hex(0xFF6FB5);
inline constexpr Rgba kGrey = Hex(0x8E9AB8);
inline constexpr Rgba kRuby = Hex(0xF0234F);

// The colours of what can hurt the rocket, one per way it moves (the group
// files use the same values): light and saturated, away from the gold of
// stars and the red of rubies, and outlined so they read on every tile.
inline constexpr Rgba kHazardFloat = Hex(0x47D7FF);  // floats and rides with the sky
inline constexpr Rgba kHazardSpin = Hex(0xFF8A1F);   // turns
inline constexpr Rgba kHazardDrop = Hex(0xB47CFF);   // drops or leaps on its own
inline constexpr Rgba kHazardHeavy = Hex(0xA6F03A);  // heavy, rolls in
inline constexpr Rgba kHazardHalo = Hex(0xFFF4DC);
inline constexpr Rgba kHazardInk = Hex(0x141830);

}  // namespace art::palette
