// Creative pictures are decoded on the background-work pool and delivered to
// the frame once made, kept at most at the screen's size: the largest
// picture a network may send costs the frame nothing.
#include <condition_variable>
#include <mutex>

#include "adverts/ad_mod_controller.h"
#include "adverts/ad_scene_fixture.h"
#include "banner_png.h"
#include "engine/background_work.h"
#include "engine/render/sprite.h"
#include "platform/ads/ad_picture.h"

namespace adverts_test {
namespace {

using platform::ads::RewardedCreativeLoad;

/// Holds every worker of a pool on a job of its own until released, so
/// nothing else can be made there meanwhile.
class WorkerHold {
 public:
  explicit WorkerHold(engine::BackgroundWork& work) : gate_(std::make_shared<Gate>()) {
    for (int i = 0; i < work.threads(); ++i) {
      work.PostFirst<int>([gate = gate_] {
        std::unique_lock lock(gate->mutex);
        ++gate->held;
        gate->changed.notify_all();
        gate->changed.wait(lock, [&] { return gate->open; });
        return 0;
      });
    }
    std::unique_lock lock(gate_->mutex);
    gate_->changed.wait(lock, [&] { return gate_->held == work.threads(); });
  }
  ~WorkerHold() {
    std::lock_guard lock(gate_->mutex);
    gate_->open = true;
    gate_->changed.notify_all();
  }
  WorkerHold(const WorkerHold&) = delete;
  WorkerHold& operator=(const WorkerHold&) = delete;

 private:
  /// Shared with the held jobs, which may wake after the hold is gone.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int held = 0;
    bool open = false;
  };
  std::shared_ptr<Gate> gate_;
};

using CreativeDecode = AdSceneTest;

TEST_F(CreativeDecode, TheLargestCreativeIsDecodedBesideTheFramesAndKeptAtTheScreensSize) {
  walletdev::AdsModuleOptions ads;
  ads.primary.fill = true;
  ads.primary.largestPicture = true;
  ads.secondary.fill = false;
  StartGame(ads);
  SettleStartUp(true, false, false);
  const auto shownSize = [this] {
    const engine::PixelRect& r = primary().slot().creative().picture->region();
    return std::pair{r.width, r.height};
  };
  EXPECT_EQ(shownSize(), (std::pair{1080, 1920})) << "2304 x 4096 fitted to the screen";

  // With every worker held, the next creative's picture arrives and stays
  // undecoded however many frames pass: the frame never decodes it itself.
  ASSERT_GT(services_->backgroundWork().threads(), 0);
  auto hold = std::make_unique<WorkerHold>(services_->backgroundWork());
  waitForDecodes = false;
  primary().LoadAd(AdModController::instance->CreateAdRequest(), "test-unit");
  ASSERT_TRUE(RunUntil(
      [this] {
        const RewardedCreativeLoad* load = primary().slot().load();
        return load && load->state() == RewardedCreativeLoad::State::kDecodingPicture;
      },
      600));
  Frames(120);
  EXPECT_FALSE(primary().IsLoaded());
  ASSERT_NE(primary().slot().load(), nullptr);
  EXPECT_TRUE(primary().slot().load()->decodingPicture());

  // Let the workers go: the picture is delivered on a later frame.
  hold.reset();
  waitForDecodes = true;
  ASSERT_TRUE(RunUntil([this] { return primary().IsLoaded(); }, 60));
  EXPECT_EQ(shownSize(), (std::pair{1080, 1920}));
}

TEST(AdPictureSize, PicturesLargerThanTheScreenAreShrunkToFitItWithTheirShape) {
  struct Case {
    int width, height;
    int keptWidth, keptHeight;
  };
  const Case cases[] = {
      {2304, 4096, 1080, 1920},  // the screen's shape, at the largest size
      {4096, 1024, 1080, 270},   // wide: the width decides
      {1000, 4000, 480, 1920},   // tall: the height decides
      {1080, 1920, 1080, 1920},  // the screen itself
      {360, 640, 360, 640},      // smaller pictures are left as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Left half white, right half dark blue.
    const std::string png = walletdev::EncodeRgbPng(c.width, c.height, [&](int x, int) {
      return x < c.width / 2 ? walletdev::PngRgb{255, 255, 255} : walletdev::PngRgb{0, 0, 80};
    });
    const platform::ads::AdPixels pixels = platform::ads::DecodeAdPixels(png);
    ASSERT_TRUE(pixels.ok()) << pixels.error;
    EXPECT_EQ(pixels.width, c.keptWidth);
    EXPECT_EQ(pixels.height, c.keptHeight);
    ASSERT_EQ(pixels.rgba.size(), static_cast<size_t>(c.keptWidth) * c.keptHeight * 4);
    // Each half keeps its colour to its edge, fully opaque.
    const size_t lastRow = static_cast<size_t>(c.keptHeight - 1) * c.keptWidth * 4;
    const uint8_t* left = &pixels.rgba[lastRow];
    const uint8_t* right = &pixels.rgba[lastRow + static_cast<size_t>(c.keptWidth - 1) * 4];
    EXPECT_EQ((std::array<int, 4>{left[0], left[1], left[2], left[3]}),
              (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ((std::array<int, 4>{right[0], right[1], right[2], right[3]}),
              (std::array<int, 4>{0, 0, 80, 255}));
  }
}

TEST(AdPictureSize, ShrinkingWeighsColoursByTheirCover) {
  // Two pixels into one: a transparent red beside an opaque green is the
  // green, half covered, not a brown.
  const std::vector<uint8_t> two = {255, 0, 0, 0, 0, 200, 0, 255};
  EXPECT_EQ(platform::ads::ShrinkRgba(two, 2, 1, 1, 1), (std::vector<uint8_t>{0, 200, 0, 128}));
}

}  // namespace
}  // namespace adverts_test
