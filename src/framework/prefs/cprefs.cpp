/*
 * Forwards typed reads and writes to the one bound settings store. Calls that touch values fetch
 * it through Store(), which logs when none is bound; reads then answer defaults and writes do
 * nothing. Booleans are kept as integers, so they share the integer path.
 */
#include "framework/prefs/cprefs.h"

#include "engine/log.h"
#include "platform/settings/settings_store.h"

platform::SettingsStore* CPrefs::store_ = nullptr;
bool CPrefs::unboundReported_ = false;

void CPrefs::Bind(platform::SettingsStore* store) {
  store_ = store;
  // Rearms the report, so unbinding again logs one new error on the next use.
  unboundReported_ = false;
}

platform::SettingsStore* CPrefs::Store() {
  // Once per unbinding: a missing store would otherwise flood the log every frame.
  if (!store_ && !unboundReported_) {
    unboundReported_ = true;
    engine::Log::Error("CPrefs used with no settings store bound; values are not kept");
  }
  return store_;
}

bool CPrefs::HasKey(std::string_view key) {
  auto* s = Store();
  return s && s->HasKey(key);
}

int CPrefs::GetInt(std::string_view key) {
  return GetInt(key, 0);
}

int CPrefs::GetInt(std::string_view key, int defaultValue) {
  auto* s = Store();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void CPrefs::SetInt(std::string_view key, int value) {
  if (auto* s = Store()) s->SetInt(key, value);
}

bool CPrefs::GetBool(std::string_view key, bool defaultValue) {
  // Absence is checked first so the default applies only to a missing key: a stored 2 reads false
  // even when the default is true.
  if (!HasKey(key)) return defaultValue;
  return GetInt(key, 0) == 1;
}

void CPrefs::SetBool(std::string_view key, bool value) {
  SetInt(key, value ? 1 : 0);
}

std::string CPrefs::GetString(std::string_view key) {
  return GetString(key, {});
}

std::string CPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto* s = Store();
  return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}

void CPrefs::SetString(std::string_view key, std::string_view value) {
  if (auto* s = Store()) s->SetString(key, value);
}

void CPrefs::DeleteKey(std::string_view key) {
  if (auto* s = Store()) s->DeleteKey(key);
}

void CPrefs::DeleteAll() {
  if (auto* s = Store()) s->DeleteAll();
}

bool CPrefs::Apply(const std::vector<platform::SettingsStore::Change>& changes) {
  auto* s = Store();
  // False also when no store is bound, so a caller can't take lost changes for committed ones.
  return s && s->Apply(changes);
}

void CPrefs::Save() {
  if (auto* s = Store()) s->Save();
}
