#pragma once
// Which dialog to open (an index into the controller's template table) and
// what to do with the dialog already in front when a new one is asked for.

enum class DialogType {
  PromoteQuit = 0,
  PromotePopup = 1,
  QuitGame = 2,
  Pause = 3,
  Settings = 4,
  YesNo = 5,
  Ok = 6,
  Shop = 7,
  InviteFriends = 8,
  RateGame = 9,
};

enum class DialogShow {
  /// Keep the dialog in front and throw the new one away.
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  /// Close the dialog in front, then show the new one.
  REPLACE_CURRENT = 1,
  /// Hide the dialog in front (it comes back when the new one closes).
  STACK = 2,
  /// Re-show a dialog that is already on the stack.
  SHOW_PREVIOUS = 3,
  /// Show the new one over the dialog in front, which stays visible.
  OVER_CURRENT = 4,
};
