/*
 * Compares the store's saving state with the last one announced, each frame, and shows a toast on
 * a change or a due reminder.
 */
#include "framework/prefs/save_notice.h"

#include "engine/time.h"
#include "framework/prefs/cprefs.h"
#include "framework/toast/toast.h"
#include "platform/settings/settings_store.h"

void SaveNotice::Update() {
  const platform::SettingsStore* store = CPrefs::store();
  const bool notSaving = store && store->progressNotSaved();
  const double now = time().unscaledTime;
  if (notSaving == notSaving_ && (!notSaving || now - lastShown_ < kRepeatSeconds)) return;
  // Leaves the state untouched, so the notice is tried again next frame.
  if (!Toast::instance) return;
  Toast::instance->ShowMessage(notSaving ? kNotSavingText : kSavingAgainText, kToastSeconds);
  notSaving_ = notSaving;
  lastShown_ = now;
}
