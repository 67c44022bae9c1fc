/*
 * Names the tabs at start and, on a change, walks the pages, showing the chosen one and hiding the
 * others through virtual hooks.
 */
#include "framework/dialogs/tab_dialog.h"

#include "engine/game_object.h"
#include "framework/audio/sound.h"
#include "framework/core/widgets.h"

void TabDialog::Start() {
  Dialog::Start();
  // Stops at the shorter list: with three labels and two names, the third label keeps its text.
  for (size_t i = 0; i < tabNameObjects.size() && i < tabName.size(); ++i) {
    if (tabNameObjects[i]) framework::SetLabelText(*tabNameObjects[i], tabName[i]);
  }
}

void TabDialog::TabChanged(int index) {
  Sound::PlayDefaultClick();
  currentTab = index;
  for (int i = 0; i < tabCount(); ++i) {
    TabVisible(i);
    if (i == index) {
      TabSelected(i);
    } else {
      TabUnselected(i);
    }
  }
}

void TabDialog::SetCurrentTab(int index) {
  // `currentTab` starts at 0, so a first call with 0 does nothing and page 0 must already be
  // showing.
  if (index == currentTab) return;
  TabChanged(index);
}

void TabDialog::TabVisible(int /*index*/) {}

void TabDialog::TabSelected(int index) {
  if (auto* page = tabContents[static_cast<size_t>(index)]) page->SetActive(true);
}

void TabDialog::TabUnselected(int index) {
  if (auto* page = tabContents[static_cast<size_t>(index)]) page->SetActive(false);
}
