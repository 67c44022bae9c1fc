/*
 * Both labels look up their Text once on waking, then poll their source in LateUpdate, and do
 * nothing when no Text was found.
 */
#include "scenes/main/hud_labels.h"

#include "engine/game_object.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/prefs/cprefs.h"

namespace scenes {

void StoredNumberLabel::Awake() {
  text_ = gameObject().GetComponent<engine::Text>();
}

void StoredNumberLabel::LateUpdate() {
  if (!text_) return;
  const int value = CPrefs::GetInt(key, 0);
  // The flag lets the first pass paint even when the stored value is -1, the initial `shown_`.
  if (shownOnce_ && value == shown_) return;
  shown_ = value;
  shownOnce_ = true;
  text_->text = prefix + std::to_string(value);
}

void PictureCaption::Awake() {
  text_ = gameObject().GetComponent<engine::Text>();
}

void PictureCaption::LateUpdate() {
  if (!text_ || !image) return;
  text_->text = image->sprite && image->sprite == sprite ? whenMatching : otherwise;
}

}  // namespace scenes
