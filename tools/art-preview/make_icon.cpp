// make-icon: draws the game's application icon, the rocket on a rounded
// square of night sky, and writes it as PNG at the sizes desktops look for:
// OUT/<N>x<N>/apps/nimbora.png, and the sizes a web app manifest names (192
// and 512). Drawn large, then shrunk with a box filter so the small sizes
// stay clean; a size that does not divide the master gets a master of its own
// at a whole multiple.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "art/draw.h"
#include "art/paint.h"
#include "art/shape.h"
#include "art/sprites.h"
#include "png_file.h"

namespace {

constexpr int kMaster = 512;
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

art::Image DrawMaster(int master) {
  art::Image icon(master, master);
  const float m = static_cast<float>(master);
  art::Fill(icon, art::Shape::RoundRect(0.03f * m, 0.03f * m, 0.97f * m, 0.97f * m, 0.2f * m),
            art::Paint::Linear({0, 0}, art::Hex(0x3B4F8F), {0, m}, art::Hex(0x151B38)), 2.0f);
  const art::Image rocket = art::MakeRocketBody();
  // The rocket fills 80% of the height, centred, sampled with bilinear steps.
  const float scale = 0.8f * m / static_cast<float>(rocket.height());
  const int w = static_cast<int>(rocket.width() * scale);
  const int h = static_cast<int>(rocket.height() * scale);
  const int ox = (master - w) / 2, oy = (master - h) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(rocket.width() - 1, static_cast<int>((x + 0.5f) / scale));
      const int sy = std::min(rocket.height() - 1, static_cast<int>((y + 0.5f) / scale));
      icon.Blend(ox + x, oy + y, rocket.Get(sx, sy), 1.0f);
    }
  }
  return icon;
}

// Each output pixel averages the master pixels it covers (alpha-weighted).
art::Image Shrink(const art::Image& master, int size) {
  art::Image out(size, size);
  const int step = master.width() / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < step; ++j) {
        for (int i = 0; i < step; ++i) {
          const uint8_t* p = master.At(x * step + i, y * step + j);
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
        }
      }
      uint8_t* q = out.At(x, y);
      q[0] = static_cast<uint8_t>(a > 0 ? r / a : 0);
      q[1] = static_cast<uint8_t>(a > 0 ? g / a : 0);
      q[2] = static_cast<uint8_t>(a > 0 ? b / a : 0);
      q[3] = static_cast<uint8_t>(a / (step * step));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-icon OUT_DIR\n");
    return 2;
  }
  const art::Image master = DrawMaster(kMaster);
  for (int size : kSizes) {
    const int whole = (kMaster + size - 1) / size * size;
    const art::Image own = whole == kMaster ? art::Image() : DrawMaster(whole);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) /
                                      (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec ||
        !arttools::SavePng(Shrink(whole == kMaster ? master : own, size), dir / "nimbora.png")) {
      std::fprintf(stderr, "make-icon: cannot write %s: %s\n", (dir / "nimbora.png").c_str(),
                   ec ? ec.message().c_str() : IMG_GetError());
      return 1;
    }
  }
  return 0;
}
