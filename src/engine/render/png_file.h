#pragma once
// PNG in and out for the game itself: screenshots written, downloaded
// pictures read. Only 8-bit RGBA is written; any PNG is read as RGBA8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace engine {

/// Writes `surface` (any pixel format SDL can convert) to `path` as an 8-bit
/// RGBA PNG. False, with the reason in `error`, when it cannot.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error);

/// A PNG's pixels as straight-alpha RGBA8 rows, top to bottom.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string error;  // why there are no pixels
  bool ok() const { return error.empty(); }
};

/// Decodes a whole PNG file held in memory.
DecodedPng DecodePng(std::string_view bytes);

}  // namespace engine
