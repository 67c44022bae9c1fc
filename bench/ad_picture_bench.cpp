// What a creative picture at the largest size a network may send costs: its
// decode (made on the background-work pool, away from the frame) and what
// the frame still does with it (the sprite of the pixels kept), with the
// bytes those pixels hold.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/png_file.h"
#include "platform/ads/ad_picture.h"

namespace {

/// A 2304 x 4096 portrait with a gradient and noise-free bands, as PNG bytes.
const std::string& LargestPng() {
  static const std::string bytes = [] {
    constexpr int kWidth = 2304, kHeight = 4096;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
      for (int x = 0; x < kWidth; ++x) {
        row[x * 4 + 0] = static_cast<uint8_t>(y * 255 / kHeight);
        row[x * 4 + 1] = static_cast<uint8_t>((x / 64) % 2 ? 200 : 60);
        row[x * 4 + 2] = 180;
        row[x * 4 + 3] = 255;
      }
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "nimbora-ad-picture-bench.png";
    std::string error;
    if (!engine::WritePng(surface, path.string(), error))
      std::fprintf(stderr, "%s\n", error.c_str());
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::filesystem::remove(path);
    return read.str();
  }();
  return bytes;
}

void BM_DecodeLargestOnAWorker(benchmark::State& state) {
  const std::string& png = LargestPng();
  size_t kept = 0;
  for (auto _ : state) {
    platform::ads::AdPixels pixels = platform::ads::DecodeAdPixels(png);
    kept = pixels.rgba.size();
    benchmark::DoNotOptimize(pixels.rgba.data());
  }
  state.counters["png_bytes"] = static_cast<double>(png.size());
  state.counters["kept_MB"] = static_cast<double>(kept) / (1024.0 * 1024.0);
  state.counters["full_size_MB"] = 2304.0 * 4096.0 * 4.0 / (1024.0 * 1024.0);
}
BENCHMARK(BM_DecodeLargestOnAWorker)->Unit(benchmark::kMillisecond);

void BM_FrameTakesTheDecodedPicture(benchmark::State& state) {
  const platform::ads::AdPixels decoded = platform::ads::DecodeAdPixels(LargestPng());
  for (auto _ : state) {
    state.PauseTiming();
    platform::ads::AdPixels copy = decoded;
    state.ResumeTiming();
    platform::ads::AdPicture picture = platform::ads::MakeAdPicture(std::move(copy), "bench");
    benchmark::DoNotOptimize(picture.sprite.get());
  }
}
BENCHMARK(BM_FrameTakesTheDecodedPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
