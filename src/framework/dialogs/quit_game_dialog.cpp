/*
 * Installs quitting as the yes callback when the dialog starts.
 */
#include "framework/dialogs/quit_game_dialog.h"

#include "engine/engine.h"

void QuitGameDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [this] { Quit(); };
}

void QuitGameDialog::Quit() {
  engine().app.Quit();
}
