// The art kept ready while a run ends: of a screen, only the pictures that
// show when it is made active are made ahead (not a title switched off under
// it, not a switched-off image), and the home screen and game-over plate only
// in Classic, where the run ends on them; a Challenge's results and home while it is
// played.
#include "game/art_prefetch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "render/render_fixture.h"

using namespace engine;

namespace {

constexpr int kW = 40, kH = 30;

/// A library picture made when first needed, counting how often it is made.
struct Counted {
  int makes = 0;
  std::shared_ptr<Sprite> sprite;

  Counted(SpriteLibrary& library, const std::string& name) {
    auto whole = [this] {
      ++makes;
      return render_test::SolidPixels(kW, kH, 180, 90, 40);
    };
    FirstPixels first = [whole] { return SheetPixels{kW, kH, whole()}; };
    sprite = library.AddLater(name, std::move(first), whole, 100.0f, {});
  }
};

class ArtPrefetchTest : public render_test::RenderFixture {
 protected:
  ArtPrefetchTest()
      : shown(renderer->sprites(), "shown"),
        deepShown(renderer->sprites(), "deep"),
        underOffChild(renderer->sprites(), "title"),
        disabled(renderer->sprites(), "disabled"),
        plate(renderer->sprites(), "plate") {}

  /// An inactive home screen: a picture, one two levels down, one under a
  /// child switched off (the title), one whose image is switched off; and an
  /// inactive game-over plate.
  void Build() {
    Load([&](Scene& s) {
      GameObject* canvas = MakeCanvas(s);
      home = MakeElement(s, canvas, {0, 0}, {400, 400}, "Home");
      Picture(s, home, shown);
      GameObject* panel = MakeElement(s, home, {0, 0}, {200, 200}, "Panel");
      Picture(s, panel, deepShown);
      title = MakeElement(s, home, {0, 0}, {200, 200}, "Title");
      title->SetActive(false);
      Picture(s, title, underOffChild);
      Picture(s, home, disabled)->SetEnabled(false);
      MakeElement(s, home, {0, 0}, {10, 10}, "NoPicture")->AddComponent<Image>();
      home->SetActive(false);
      gameOver = MakeElement(s, canvas, {0, 0}, {300, 100}, "GameOver");
      Picture(s, gameOver, plate);
      gameOver->SetActive(false);
    });
    Frames(1);
  }

  static Image* Picture(Scene& s, GameObject* parent, Counted& c) {
    Image* image = MakeElement(s, parent, {0, 0}, {kW, kH}, "Picture")->AddComponent<Image>();
    image->sprite = c.sprite;
    return image;
  }

  /// Frames in which the art of a run's end is asked for.
  void KeepReadyFor(int frames, bool classic) {
    for (int i = 0; i < frames; ++i) {
      prefetch.KeepRestartArtReady(*renderer, nullptr, classic, home, gameOver);
      Frames(1);
    }
  }

  Counted shown, deepShown, underOffChild, disabled, plate;
  GameObject* home = nullptr;
  GameObject* gameOver = nullptr;
  GameObject* title = nullptr;
  ArtPrefetch prefetch;
};

TEST_F(ArtPrefetchTest, InClassicWhatTheScreensShowIsMadeAheadAndNothingElse) {
  Build();
  KeepReadyFor(10, true);
  EXPECT_EQ(shown.makes, 1);
  EXPECT_EQ(deepShown.makes, 1);
  EXPECT_EQ(plate.makes, 1);
  EXPECT_EQ(underOffChild.makes, 0) << "the title switched off under the home screen was made";
  EXPECT_EQ(disabled.makes, 0) << "a switched-off image was made";

  // Shown at last, the screens make and upload nothing more.
  const int64_t uploads = renderer->stats().textureUploads;
  home->SetActive(true);
  gameOver->SetActive(true);
  Frames(1);
  EXPECT_EQ(renderer->stats().textureUploads, uploads);
  EXPECT_EQ(shown.makes + deepShown.makes + plate.makes, 3);
}

TEST_F(ArtPrefetchTest, OutsideClassicTheScreensAreLeftAlone) {
  Build();
  KeepReadyFor(10, false);
  EXPECT_EQ(shown.makes + deepShown.makes + plate.makes, 0);
  // Missing screens are passed by.
  prefetch.KeepRestartArtReady(*renderer, nullptr, true, nullptr, nullptr);
  Frames(1);
  EXPECT_EQ(shown.makes + deepShown.makes + plate.makes, 0);
}

// While a Challenge is played: the results screen's pictures and the
// sprites it shows for a passed level, whatever it showed last, and the home
// screen's with its title switched off for now; kept ready, a texture made
// before play is not made again however long play lasts.
TEST_F(ArtPrefetchTest, AChallengesResultsAndHomeAreMadeAheadAndKeptWhileItIsPlayed) {
  Counted passed(renderer->sprites(), "passed"), passedBackground(renderer->sprites(), "passedBg");
  Build();
  for (int i = 0; i < 10; ++i) {
    prefetch.KeepChallengeEndReady(*renderer, nullptr, home, title, gameOver, passed.sprite,
                                   passedBackground.sprite);
    Frames(1);
  }
  for (const Counted* c :
       {&plate, &passed, &passedBackground, &shown, &deepShown, &underOffChild}) {
    EXPECT_EQ(c->makes, 1);
  }
  EXPECT_EQ(disabled.makes, 0) << "a switched-off image was made";
  for (int i = 0; i < 800; ++i) {  // longer than an unused texture is kept
    prefetch.KeepChallengeEndReady(*renderer, nullptr, home, title, gameOver, passed.sprite,
                                   passedBackground.sprite);
    Frames(1);
  }

  const int64_t uploads = renderer->stats().textureUploads;
  gameOver->SetActive(true);
  home->SetActive(true);
  title->SetActive(true);
  Frames(1);
  EXPECT_EQ(renderer->stats().textureUploads, uploads);
  EXPECT_EQ(plate.makes + shown.makes + deepShown.makes + underOffChild.makes, 4);
}

}  // namespace
