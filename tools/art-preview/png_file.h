#pragma once
// Writes a generated picture as a PNG file (the art tools' one output format).
#include <filesystem>

#include "art/image.h"

namespace arttools {

/// False when SDL_image cannot write `path` (the reason in IMG_GetError).
bool SavePng(const art::Image& img, const std::filesystem::path& path);

}  // namespace arttools
