/*
 * Each time it is enabled, shows one of two rows by the current game mode; a mode other than
 * Classic counts as Challenge and gets its level number written.
 */
#include "scenes/main/offer_mode_rows.h"

#include <string>

#include "engine/game_object.h"
#include "engine/render/text.h"
#include "game/vantorel_utils.h"

namespace scenes {

void OfferModeRows::OnEnable() {
  const bool classic = Vantorel::Utils::GetGameMode() == Vantorel::Utils::CLASSIC_MODE;
  if (classicRow) classicRow->SetActive(classic);
  if (challengeRow) challengeRow->SetActive(!classic);
  if (levelText && !classic) {
    levelText->text = "LEVEL " + std::to_string(Vantorel::Utils::GetChallengeLevel());
  }
}

}  // namespace scenes
