#include "engine/render/window_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

SDL_Window* OpenWindow(const std::string& title, int width, int height) {
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// The name of the OpenGL implementation behind the renderer just made, or
// empty when the renderer is not OpenGL.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  if (std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// The software renderer on the window's own framebuffer (X11's shared
// memory), not on a texture of another renderer.
SDL_Renderer* SoftwareOnFramebuffer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Whether the machine has a GPU the window system can draw with: on Linux a
// render node of the kernel's graphics drivers. Elsewhere it is assumed.
bool HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

}  // namespace

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = glRenderer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swr "}) {
    if (lower.find(cpu) != std::string::npos) return true;
  }
  return false;
}

WindowRenderer OpenWindowRenderer(const std::string& title, int width, int height, bool vsync,
                                  std::string& error) {
  WindowRenderer out;
  out.window = OpenWindow(title, width, height);
  if (!out.window) {
    error = std::string("Cannot open the window: ") + SDL_GetError();
    return out;
  }
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // Without a GPU device the only OpenGL there is runs on the CPU: skip
  // even starting it, which alone costs tens of megabytes.
  if (!(asked && *asked) && !HasGpuDevice()) {
    out.renderer = SoftwareOnFramebuffer(out.window);
    if (out.renderer) {
      out.path = "software (window framebuffer)";
      out.reason = "no GPU device";
      return out;
    }
  }
  out.renderer = SDL_CreateRenderer(out.window, -1, flags);
  if (out.renderer && !(asked && *asked)) {
    std::string gl = GlRendererName(out.renderer);
    if (IsSoftwareRasteriser(gl)) {
      // A window that held an OpenGL context keeps it: start afresh.
      SDL_DestroyRenderer(out.renderer);
      SDL_DestroyWindow(out.window);
      out.renderer = nullptr;
      out.window = OpenWindow(title, width, height);
      if (out.window) out.renderer = SoftwareOnFramebuffer(out.window);
      if (out.renderer) {
        out.path = "software (window framebuffer)";
        out.reason = "the only OpenGL is the CPU rasteriser " + gl;
        return out;
      }
      // The framebuffer path failed: back to what worked before.
      if (!out.window) out.window = OpenWindow(title, width, height);
      if (out.window) out.renderer = SDL_CreateRenderer(out.window, -1, flags);
    }
  }
  if (!out.renderer && out.window) {
    out.reason = std::string("no accelerated renderer (") + SDL_GetError() + ")";
    out.renderer = SoftwareOnFramebuffer(out.window);
  }
  if (!out.renderer) {
    error = std::string("Cannot create a renderer: ") + SDL_GetError();
    return out;
  }
  SDL_RendererInfo info;
  if (out.path.empty() && SDL_GetRendererInfo(out.renderer, &info) == 0 && info.name) {
    out.path = info.name;
  }
  return out;
}

}  // namespace engine
