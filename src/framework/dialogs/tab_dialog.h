#pragma once
// A dialog with pages chosen by tab buttons; exactly one page shows.
#include <string>
#include <vector>

#include "framework/dialogs/dialog.h"

namespace engine {
class GameObject;
}

class TabDialog : public Dialog {
 public:
  std::vector<engine::GameObject*> tabButtons;
  /// The page of each tab.
  std::vector<engine::GameObject*> tabContents;
  /// Labels naming the tabs, and their texts.
  std::vector<engine::GameObject*> tabNameObjects;
  std::vector<std::string> tabName;
  int currentTab = 0;

  void Start() override;
  /// Clicks and switches to `index`, even when it is already current.
  void TabChanged(int index);
  /// Switches to `index` unless it is already current.
  void SetCurrentTab(int index);

  virtual void TabVisible(int index);
  virtual void TabSelected(int index);
  virtual void TabUnselected(int index);

 private:
  int tabCount() const { return static_cast<int>(tabContents.size()); }
};
