// Screenshots written and downloaded pictures read through libpng: pixels
// survive the round trip, every PNG layout comes out as RGBA8, and damaged
// files are refused with a reason.
#include "engine/render/png_file.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DecodePng;
using engine::WritePng;

// Building from the iterator pair keeps the 0x00 bytes that fill a PNG, where a conversion from a
// C string would stop at the first one.
std::string Bytes(std::initializer_list<uint8_t> b) {
  return std::string(b.begin(), b.end());
}

// A 2 x 2 palette picture (red, green / blue, red) whose red is half
// transparent through a tRNS chunk.
const std::string kPalettePng = Bytes(
    {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
     0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0x45,
     0x68, 0xfd, 0x16, 0x00, 0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00,
     0xff, 0x00, 0x00, 0x00, 0xff, 0x2d, 0x4a, 0xcd, 0x8a, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52,
     0x4e, 0x53, 0x80, 0xad, 0x5e, 0x5b, 0x46, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54,
     0x78, 0x9c, 0x63, 0x60, 0x60, 0x64, 0x60, 0x62, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x04, 0xc6,
     0x88, 0x7c, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82});
// A 2 x 1 sixteen-bit grey picture: 0x1234, 0xff00.
const std::string kGrey16Png =
    Bytes({0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
           0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00,
           0x00, 0x81, 0xd9, 0xfc, 0x15, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
           0x9c, 0x63, 0x10, 0x32, 0xf9, 0xcf, 0x00, 0x00, 0x02, 0xe7, 0x01, 0x46, 0x7f, 0xfb,
           0x8c, 0x42, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82});

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty string,
// which DecodePng then refuses, so a lost file still fails the test that reads it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PngFile, AWrittenPictureReadsBackPixelForPixel) {
  // ARGB8888 as the renderer reads its frames, alpha included.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(shot, nullptr);
  // The last row holds a half transparent pixel and a white one with alpha 0, so premultiplied
  // colour, or colour dropped where alpha is 0, would show up in the comparison.
  const uint32_t argb[6] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0x80102030, 0x00ffffff, 0xff7f7f7f};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // The pitch counts bytes and may include padding, so the row is found through a byte pointer
      // before it is indexed in whole pixels.
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
      row[x] = argb[y * 3 + x];
    }
  }
  // The process id keeps test processes running at the same time from writing to each other's
  // file.
  const fs::path path =
      fs::temp_directory_path() / ("nimbora_png_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(WritePng(shot, path.string(), error)) << error;
  SDL_FreeSurface(shot);

  // The file is read whole into memory and removed before anything is checked, so a failed check
  // on the decoded picture leaves no file behind.
  engine::DecodedPng read = DecodePng(ReadFile(path));
  fs::remove(path);
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.width, 3);
  ASSERT_EQ(read.height, 2);
  std::vector<uint8_t> expected;
  for (uint32_t p : argb) {
    // Shifting the value gives R, G, B, A whatever the machine's byte order: 0x80102030 becomes 10
    // 20 30 80.
    expected.insert(expected.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                     static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
  }
  EXPECT_EQ(read.rgba, expected);
}

TEST(PngFile, EveryLayoutComesOutAsStraightRgba8) {
  struct Case {
    const char* name;
    const std::string& png;
    int width, height;
    std::vector<uint8_t> rgba;
  };
  // The tRNS chunk covers only palette entry 0, so both red pixels get alpha 0x80 = 128 and the
  // other entries stay at 255. Sixteen-bit samples keep their high byte: 0xff00 gives 0xff, where
  // rounding 65280 / 257 would give 254.
  const Case cases[] = {
      {"palette with transparency",
       kPalettePng,
       2,
       2,
       {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 128}},
      {"16-bit grey", kGrey16Png, 2, 1, {0x12, 0x12, 0x12, 255, 0xff, 0xff, 0xff, 255}},
  };
  for (const Case& c : cases) {
    engine::DecodedPng read = DecodePng(c.png);
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error;
    EXPECT_EQ(read.width, c.width) << c.name;
    EXPECT_EQ(read.height, c.height) << c.name;
    EXPECT_EQ(read.rgba, c.rgba) << c.name;
  }
}

TEST(PngFile, DamagedFilesAreRefusedWithAReason) {
  std::string badCrc = kPalettePng;
  // The signature, IHDR, PLTE and tRNS take 8 + 25 + 21 + 13 = 67 bytes and the IDAT length and
  // type 8 more, so its 14 data bytes are 75 to 88. Flipping one bit at 80 leaves the stored CRC
  // wrong, while the cut at 82 below keeps just 7 of them.
  badCrc[80] = static_cast<char>(badCrc[80] ^ 0x40);  // inside the IDAT data
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a and then some more bytes"},
      {"header only", kPalettePng.substr(0, 33)},
      {"cut inside the picture data", kPalettePng.substr(0, 82)},
      {"picture data damaged", badCrc},
  };
  // A refused file must also leave no partial result, neither pixels nor a width. EXPECT rather
  // than ASSERT lets the remaining cases run after one fails.
  for (const auto& c : cases) {
    engine::DecodedPng read = DecodePng(c.bytes);
    EXPECT_FALSE(read.ok()) << c.name;
    EXPECT_FALSE(read.error.empty()) << c.name;
    EXPECT_TRUE(read.rgba.empty()) << c.name;
    EXPECT_EQ(read.width, 0) << c.name;
  }
}

// The surface itself is valid, so the path alone makes the write fail, and the message has to name
// that path.
TEST(PngFile, AFolderThatIsNotThereIsReported) {
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(shot, nullptr);
  std::string error;
  EXPECT_FALSE(WritePng(shot, "/nonexistent-nimbora-folder/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-nimbora-folder/shot.png"), std::string::npos) << error;
  SDL_FreeSurface(shot);
}

}  // namespace
