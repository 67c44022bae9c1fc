#include "scenes/main/hud_labels.h"

#include "engine/game_object.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/prefs/cprefs.h"
#include "game/pref_keys.h"
#include "game/vantorel_utils.h"

namespace scenes {

void StarBalanceLabel::Awake() {
  text_ = gameObject().GetComponent<engine::Text>();
}

void StarBalanceLabel::LateUpdate() {
  if (!text_) return;
  const int balance = CPrefs::GetInt(PrefKeys::CURRENCY, 0);
  if (balance == shown_) return;
  shown_ = balance;
  text_->text = std::to_string(balance);
}

void BestScoreLabel::Awake() {
  text_ = gameObject().GetComponent<engine::Text>();
}

void BestScoreLabel::LateUpdate() {
  if (!text_) return;
  const int best = Vantorel::Utils::GetBestScore();
  if (best == shown_) return;
  shown_ = best;
  text_->text = "BEST " + std::to_string(best);
}

void PictureCaption::Awake() {
  text_ = gameObject().GetComponent<engine::Text>();
}

void PictureCaption::LateUpdate() {
  if (!text_ || !image) return;
  text_->text = image->sprite && image->sprite == sprite ? whenMatching : otherwise;
}

}  // namespace scenes
