// Writes every generated sprite as PNG and every sound as WAV into a folder,
// plus a contact sheet of all sprites, and prints how long generation took.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/sounds.h"
#include "art/sprites.h"
#include "png_file.h"

namespace {

// Sprite and sound names may contain slashes; "a/b" becomes "a_b", so each file lands directly in
// the output folder and needs no subfolder.
std::string FileName(const std::string& name) {
  std::string out = name;
  std::replace(out.begin(), out.end(), '/', '_');
  return out;
}

// Copies the bytes as they lie in memory, so the header comes out right on a little-endian
// machine, the order RIFF uses.
void Put32(std::ofstream& f, uint32_t v) {
  f.write(reinterpret_cast<const char*>(&v), 4);
}
void Put16(std::ofstream& f, uint16_t v) {
  f.write(reinterpret_cast<const char*>(&v), 2);
}

bool SaveWav(const art::Sound& sound, const std::filesystem::path& path) {
  std::ofstream f(path, std::ios::binary);
  // Each sample is one 16-bit mono value, hence two bytes.
  const uint32_t bytes = static_cast<uint32_t>(sound.samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
  // data chunk's header, then the samples.
  Put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, art::Sound::kSampleRate);
  // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
  // change together if the format does.
  Put32(f, art::Sound::kSampleRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, bytes);
  f.write(reinterpret_cast<const char*>(sound.samples.data()), bytes);
  // Stream errors stick, so a failed open or an earlier failed write still shows here.
  return static_cast<bool>(f);
}

// All sprites shrunk into cells on one dark sheet, to judge the look together.
art::Image ContactSheet(const std::vector<art::NamedImage>& sprites) {
  constexpr int kCell = 200, kCols = 10, kPad = 8;
  // Rounds up, so 25 sprites get 3 rows.
  const int rows = static_cast<int>((sprites.size() + kCols - 1) / kCols);
  art::Image sheet(kCols * kCell, rows * kCell);
  sheet.Clear(art::Hex(0x30364F));
  for (size_t i = 0; i < sprites.size(); ++i) {
    const art::Image& img = sprites[i].image;
    // Shrinks the longer side to at most 184 pixels and never enlarges: a 368x100 sprite gets
    // scale 0.5, becomes 184x50 and sits 8 pixels from the cell's left and 75 from its top.
    const float scale = std::min(1.0f, static_cast<float>(kCell - 2 * kPad) /
                                           static_cast<float>(std::max(img.width(), img.height())));
    // A very thin sprite could truncate to zero; one pixel keeps it visible.
    const int w = std::max(1, static_cast<int>(img.width() * scale));
    const int h = std::max(1, static_cast<int>(img.height() * scale));
    const int ox = static_cast<int>(i % kCols) * kCell + (kCell - w) / 2;
    const int oy = static_cast<int>(i / kCols) * kCell + (kCell - h) / 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Takes the source pixel under the centre of the target pixel: at scale 0.5, x = 1 reads
        // column 3. The clamp keeps rounding from stepping past the last column.
        const int sx = std::min(img.width() - 1, static_cast<int>((x + 0.5f) / scale));
        const int sy = std::min(img.height() - 1, static_cast<int>((y + 0.5f) / scale));
        sheet.Blend(ox + x, oy + y, img.Get(sx, sy), 1.0f);
      }
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // A folder that already exists is no error, so repeated runs write into the same place.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  // Both generators run before any file is written, so the times printed at the end leave out
  // encoding and disk work.
  const auto t0 = Clock::now();
  const std::vector<art::NamedImage> sprites = art::GenerateAllSprites();
  const auto t1 = Clock::now();
  const std::vector<art::NamedSound> sounds = art::GenerateAllSounds();
  const auto t2 = Clock::now();

  int failures = 0;
  size_t pixels = 0;
  for (const art::NamedImage& s : sprites) {
    pixels += static_cast<size_t>(s.image.width()) * s.image.height();
    // A failed file is counted and the loop goes on, so one run reports each file that could not
    // be written.
    if (!arttools::SavePng(s.image, out / (FileName(s.name) + ".png"))) {
      std::fprintf(stderr, "cannot write %s: %s\n", s.name.c_str(), SDL_GetError());
      ++failures;
    }
  }
  for (const art::NamedSound& s : sounds) {
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t v : s.sound.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    std::printf("%-26s %6.2f s  peak %5.1f%%%s\n", s.name.c_str(), s.sound.Seconds(),
                100.0 * peak / 32767.0, s.loop ? "  (loop)" : "");
    if (!SaveWav(s.sound, out / (FileName(s.name) + ".wav"))) {
      std::fprintf(stderr, "cannot write %s\n", s.name.c_str());
      ++failures;
    }
  }
  if (!arttools::SavePng(ContactSheet(sprites), out / "contact_sheet.png")) ++failures;

  const auto ms = [](auto a, auto b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  std::printf("%zu sprites (%.1f Mpixel) in %.1f ms; %zu sounds in %.1f ms\n", sprites.size(),
              pixels / 1e6, ms(t0, t1), sounds.size(), ms(t1, t2));
  return failures == 0 ? 0 : 1;
}
