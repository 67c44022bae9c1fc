#include "engine/render/window_renderer.h"

#include <gtest/gtest.h>

namespace {

// GL_RENDERER strings as drivers report them: only CPU rasterisers send the
// window to the software path.
TEST(WindowRenderer, TellsCpuRasterisersFromGpus) {
  const struct {
    const char* glRenderer;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::IsSoftwareRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
  }
}

}  // namespace
