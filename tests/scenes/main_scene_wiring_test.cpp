// The Main scene gives every behaviour the references its code follows.
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/physics/rope.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/fader/screen_fader.h"
#include "framework/toast/toast.h"
#include "main_scene_fixture.h"
#include "player/fire_rocket_controller.h"
#include "player/my_player.h"
#include "player/protection.h"
#include "player/protection_controller.h"
#include "screens/challenge_all_completed.h"
#include "screens/challenge_controller.h"
#include "screens/classic_controller.h"
#include "track/back_item.h"

namespace scenes_test {
namespace {

// Loads the Main scene and checks that the pointers, prefabs and picture lists its behaviours
// follow are filled in, then that it starts at home and withdraws its references once unloaded.
// The first test works outwards from the refs record to the controller, and from there to the
// screens, the rocket, the shield and the shared instances. Single pointers are gathered in lists
// and compared with null, while picture and clip lists go through ExpectAllSet. Both tests call
// LoadMain first, because refs(), mc() and the static instances are read from the loaded scene.
template <typename T>
void ExpectAllSet(const std::vector<std::shared_ptr<T>>& items, size_t count, const char* what) {
  // A wrong count does not stop the check, and the loop follows the real size, so a short list is
  // not read past its end. With 10 items where 11 are due, the count fails once and items 0 to 9
  // are still looked at.
  EXPECT_EQ(items.size(), count) << what;
  for (size_t i = 0; i < items.size(); ++i) EXPECT_NE(items[i], nullptr) << what << " " << i;
}

TEST_F(MainSceneTest, EveryReferenceTheGameFollowsIsSet) {
  LoadMain();
  const scenes::MainSceneRefs& r = refs();
  // The pointers have unrelated types but all convert to const void*, so one loop can test them.
  // EXPECT carries on after a null, so the later entries are still checked.
  for (const void* p : std::vector<const void*>{
           r.controller, r.playClassicButton, r.playChallengeButton, r.challengeNextButton,
           r.challengeReplayButton, r.challengeHomeButton, r.allCompletedHomeButton, r.dragArea,
           r.protection, r.player, r.spawnRegion}) {
    EXPECT_NE(p, nullptr);
  }

  MainController& c = mc();
  // Being non-null is not enough here: the static instance has to be the same controller that mc()
  // returns.
  EXPECT_EQ(MainController::instance, &c);
  for (const void* p : std::vector<const void*>{
           c.startFrame, c.guideFrame, c.shopFrame, c.gameTitle, c.protection,
           c.challengeController, c.classicController, c.player, c.splash, c._fireRocket,
           c._challengeComplited, c.flash, c.backRegion, c.spawnRegion}) {
    EXPECT_NE(p, nullptr);
  }
  EXPECT_TRUE(c.backPrefab);
  EXPECT_TRUE(c.hasVerifiedConnection);
  // A lower bound, so obstacle prefabs can be added without touching this test.
  EXPECT_GE(c.obstaclePrefabs.size(), 10u);
  // The exact count matters because the loop below would pass on an empty list without checking
  // anything.
  ASSERT_EQ(c.backs.size(), 3u);  // the first frame built the track
  for (BackItem* back : c.backs) {
    EXPECT_NE(back->image, nullptr);
    EXPECT_NE(back->bottomImage, nullptr);
    EXPECT_NE(back->levelText, nullptr);
    ExpectAllSet(back->backSprites, 11, "tile picture");
    ExpectAllSet(back->botSprites, 12, "strip picture");
  }

  ClassicController& classic = *c.classicController;
  for (const void* p : std::vector<const void*>{
           classic.gameOverTitle, classic.scoreObj, classic.levelObj, classic.star, classic.pause,
           classic.bestScore, classic.scoreText, classic.levelText, classic.gameOverScoreText,
           classic.bestScoreText}) {
    EXPECT_NE(p, nullptr);
  }
  EXPECT_TRUE(classic.isNetworkReachable);

  ChallengeController& challenge = *c.challengeController;
  // The sprites are held by smart pointers, so get() is needed to put them in the same list as the
  // raw pointers.
  for (const void* p : std::vector<const void*>{
           challenge.challengeGuide, challenge.homeBtn, challenge.levelProgress,
           challenge.levelCompleteFrame, challenge.star, challenge.pause, challenge.progressMask,
           challenge.currLevelChallengeText, challenge.nextLevelChallengeText, challenge.status,
           challenge.background, challenge.completedSprite.get(), challenge.failedSprite.get(),
           challenge.completedSpriteBG.get(), challenge.failedSpriteBG.get(), challenge.nextBtn,
           challenge.replayBtn, challenge._challengeComplited}) {
    EXPECT_NE(p, nullptr);
  }

  // The all-completed view wakes when its frame is first shown.
  auto* done = c._challengeComplited->GetComponent<ChallengeAllCompleted>();
  // This has to stop the test on null, since the lines below read their fields through it.
  ASSERT_NE(done, nullptr);
  for (const void* p :
       std::vector<const void*>{done->_challengeComplited, done->_complited, done->_newChallenge,
                                done->_startFrame, done->_wireworksImage, done->_home}) {
    EXPECT_NE(p, nullptr);
  }
  ExpectAllSet(done->_wireworksSprite, 16, "fireworks picture");

  MyPlayer& player = *c.player;
  EXPECT_NE(player.icon, nullptr);
  EXPECT_NE(player.rope, nullptr);
  EXPECT_NE(player.ropedistanse, nullptr);
  EXPECT_NE(player.rocket, nullptr);
  EXPECT_TRUE(player.playerIconPrefab);
  ExpectAllSet(player.iconSprites, 5, "character icon");
  EXPECT_TRUE(player.gameObject().CompareTag("Player"));
  // Protection shows the icon's own object; the rope is the one MyPlayer shortens.
  Protection& shield = *c.protection;
  // These compare identities, because a non-null pointer to the wrong object would pass a null
  // check. Note that the shield's player is the icon's object and not the one MyPlayer sits on.
  EXPECT_EQ(shield.player, &player.icon->gameObject());
  EXPECT_EQ(shield.fireRocket, c._fireRocket);
  EXPECT_EQ(shield.rope, player.rope);
  // The pointer must lead into the Rope component's own member. If it pointed at a copy,
  // MyPlayer's changes would never reach the rope.
  EXPECT_EQ(player.ropedistanse, &player.rope->GetComponent<engine::Rope>()->distanceConstraints);
  EXPECT_TRUE(shield.vibrate);
  EXPECT_NE(shield.rb, nullptr);
  EXPECT_NE(shield.collider, nullptr);
  EXPECT_TRUE(shield.gameObject().CompareTag("Protection"));
  EXPECT_EQ(refs().dragArea->protection, &shield);
  // Only lower bounds are asked for, so the exact limits may follow the canvas, while limits taken
  // from a much smaller parent would fail.
  EXPECT_GT(refs().dragArea->limitSize.x, 4.0f);  // the parent is the whole canvas
  EXPECT_GT(refs().dragArea->limitSize.y, 8.0f);

  auto* fire = c._fireRocket->GetComponent<FireRocketController>();
  ASSERT_NE(fire, nullptr);
  ExpectAllSet(fire->sprites, 6, "flame picture");

  ASSERT_NE(Sound::instance, nullptr);
  ExpectAllSet(Sound::instance->otherClips, 7, "effect");
  ExpectAllSet(Sound::instance->buttonClips, 1, "click");
  ASSERT_NE(Music::instance, nullptr);
  // Vector indexing does not check its range, so the size is asserted before the MainMusic entry
  // is read.
  ASSERT_GT(Music::instance->musicClips.size(), 1u);
  EXPECT_NE(Music::instance->musicClips[static_cast<size_t>(Music::Type::MainMusic)], nullptr);
  EXPECT_NE(DialogController::instance, nullptr);
  EXPECT_NE(Toast::instance, nullptr);
  EXPECT_NE(ScreenFader::instance, nullptr);
}

TEST_F(MainSceneTest, HomeAtStartWithMusicSplashGoneAfterASecondRefsWithdrawnOnUnload) {
  LoadMain();
  MainController& c = mc();
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_TRUE(c.splash->activeSelf());
  // At 60 frames a second this is about 1.08 s, just past the second for which the splash stays
  // up.
  Frames(65);
  EXPECT_FALSE(c.splash->activeSelf());
  EXPECT_TRUE(c.startFrame->activeInHierarchy());
  EXPECT_TRUE(c.gameTitle->activeInHierarchy());
  EXPECT_FALSE(c.guideFrame->activeInHierarchy());
  EXPECT_FALSE(c.shopFrame->activeInHierarchy());
  // The scene's music is playing, looped.
  bool musicPlays = false;
  // The recorded events are a list that can hold other sounds too, so a single match is enough.
  // The clip started without looping would not count.
  for (const engine::RecordedAudioEvent& e : services_->audio().recordedEvents()) {
    musicPlays |= e.kind == engine::AudioEventKind::kPlay && e.clipName == "music/main" && e.loop;
  }
  EXPECT_TRUE(musicPlays);

  // The controller belongs to the scene being unloaded, so c is not used after this call.
  engine_->scenes.UnloadActive();
  EXPECT_EQ(scenes::CurrentMainSceneRefs(), nullptr);
}

}  // namespace
}  // namespace scenes_test
