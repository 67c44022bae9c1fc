/*
 * Turns a button index into a scene load or a dialog, then plays the click whichever branch ran.
 */
#include "screens/home_controller.h"

#include "engine/log.h"
#include "framework/audio/sound.h"
#include "framework/dialogs/dialog_controller.h"
#include "framework/utils/cutils.h"

void HomeController::OnClick(int index) {
  switch (index) {
    case PLAY:
      CUtils::LoadScene(kGameSceneIndex, false);
      break;
    case SETTINGS:
      // Without a dialog controller the tap is logged and still clicks.
      if (DialogController::instance) {
        DialogController::instance->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
      } else {
        engine::Log::Error("HomeController: no dialog controller in this scene");
      }
      break;
    default:
      break;
  }
  Sound::PlayDefaultClick();
}
