#pragma once
// The dimming plate behind dialogs: on while any dialog of the controller is
// up, off when the last one closed or a new scene has loaded.
#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/game_object.h"

namespace engine {
class Image;
}
class DialogController;

class DialogOverlay : public engine::Behaviour {
 public:
  /// The image on the same object.
  engine::Image* overlay = nullptr;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnDialogOpened();
  void OnDialogClosed();

 private:
  engine::Ref<DialogController> controller_;
  engine::Connection opened_;
  engine::Connection closed_;
  engine::Connection sceneLoaded_;
};
