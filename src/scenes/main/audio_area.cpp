// The scene's sound: the effects source with its clips and the music.
#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "game/main_controller.h"
#include "scenes/main/main_build.h"
#include "scenes/services.h"

namespace scenes::main_scene {

void BuildAudio(Build& b) {
  engine::GameObject* effects = b.scene.CreateObject("Sound");
  auto* source = effects->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  auto* sound = effects->AddComponent<Sound>();
  sound->audioSource = source;
  sound->buttonClips = {b.services.Clip("sfx/click")};
  sound->buttonStartClips = {b.services.Clip("sfx/rocket_start")};
  // In the order of Sound::Others.
  for (const char* name : {"sfx/failed", "sfx/complete", "sfx/break", "sfx/die", "sfx/collision",
                           "sfx/stars", "sfx/collision_character"}) {
    sound->otherClips.push_back(b.services.Clip(name));
  }
  engine::GameObject* musicObject = b.scene.CreateObject("Music");
  auto* musicSource = musicObject->AddComponent<engine::AudioSource>();
  musicSource->playOnAwake = false;
  musicSource->SetLoop(true);
  auto* music = musicObject->AddComponent<Music>();
  music->audioSource = musicSource;
  music->musicClips = {nullptr, b.services.Clip("music/main")};
  // The music is what a pause holds and a resume carries on from where it was.
  b.mc->_source = musicSource;
  b.mc->music = Music::Type::MainMusic;
}

}  // namespace scenes::main_scene
