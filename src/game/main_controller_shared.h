#pragma once
// What the files of the game controller share: the tile dressings of the
// home screen and the first level, and small helpers for the frames and the
// button sound.
#include "engine/game_object.h"
#include "framework/audio/sound.h"

namespace main_controller_detail {

inline constexpr int kHomeColor = 0;
inline constexpr int kHomeStrip = 11;
inline constexpr int kFirstLevelColor = 1;

inline void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

inline void PlayButtonSound() {
  if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}

}  // namespace main_controller_detail
