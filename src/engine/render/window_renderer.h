#pragma once
// Picks how a window's frames are drawn and presented. A GPU's OpenGL is the
// fastest; but where the only OpenGL is a CPU rasteriser (Mesa's llvmpipe on a
// machine without a GPU, a virtual display), every frame would be drawn twice
// over on the CPU: once by the rasteriser and once more to hand its picture to
// the display. There the software renderer drawing straight into the window's
// own framebuffer costs a fraction of it (about 0.8 ms a frame against 4 to 6
// at 540 x 960). Where the machine has no GPU device at all, the rasteriser is
// not even started.
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowRenderer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  /// What drew: "opengl", "software (window framebuffer)", ...
  std::string path;
  /// Why the path was chosen, for the log.
  std::string reason;
};

/// Opens the window and its renderer. A renderer driver named by the player
/// (SDL_RENDER_DRIVER) is taken as it is. On failure the window may still be
/// there (its renderer is null) and `error` says why.
WindowRenderer OpenWindowRenderer(const std::string& title, int width, int height, bool vsync,
                                  std::string& error);

/// Whether an OpenGL renderer's name (GL_RENDERER) is a CPU rasteriser.
bool IsSoftwareRasteriser(const std::string& glRenderer);

}  // namespace engine
