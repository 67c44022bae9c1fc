#include "engine/render/png_file.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// libpng directly rather than an image library that would also load the
// decoders of every other picture format into the process.

namespace engine {

namespace {

/// libpng reports errors by longjmp; the message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message ? message : "unknown PNG error";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct MemoryReader {
  std::string_view bytes;
  size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->bytes.size() - reader->at) png_error(png, "the PNG data ends early");
  std::memcpy(out, reader->bytes.data() + reader->at, length);
  reader->at += length;
}

// The two functions below hold libpng's jump point: nothing in their frames
// needs a destructor, so an error jumping back out of libpng leaks nothing.

bool WriteRows(png_structp png, png_infop info, const SDL_Surface* rgba, std::FILE* file) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rgba->h; ++y) {
    png_write_row(png, static_cast<png_const_bytep>(rgba->pixels) +
                           static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch));
  }
  png_write_end(png, nullptr);
  return true;
}

bool ReadRows(png_structp png, png_infop info, DecodedPng* out, std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_read_info(png, info);
  // Every layout to 8-bit RGBA: palettes and grey expanded, transparency
  // keys become alpha, 16-bit channels cut to 8, opaque pictures get 255.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
    png_error(png, "the PNG cannot be read as RGBA");
  }
  out->rgba.resize(static_cast<size_t>(width) * height * 4);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    (*rows)[y] = out->rgba.data() + static_cast<size_t>(y) * width * 4;
  }
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  return true;
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  if (!surface) {
    error = "no picture";
    return false;
  }
  // RGBA bytes in memory order, as libpng takes them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    SDL_FreeSurface(rgba);
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (!png || !info) {
    error = "out of memory";
  } else {
    written = WriteRows(png, info, rgba, file.get());
  }
  png_destroy_write_struct(&png, &info);
  SDL_FreeSurface(rgba);
  if (written && std::fclose(file.release()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    written = false;
  }
  return written;
}

DecodedPng DecodePng(std::string_view bytes) {
  DecodedPng out;
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    out.error = "not a PNG file";
    return out;
  }
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &out.error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  MemoryReader reader{bytes};
  std::vector<png_bytep> rows;
  if (!png || !info) {
    out.error = "out of memory";
  } else {
    png_set_read_fn(png, &reader, ReadFromMemory);
    ReadRows(png, info, &out, &rows);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!out.ok()) {
    out.rgba.clear();
    out.width = out.height = 0;
  }
  return out;
}

}  // namespace engine
