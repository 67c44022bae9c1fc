// A settings file of any content opens: as the store it holds, or set aside
// as damaged with a fresh store started, or on defaults in memory. The store
// then takes writes and reads them back.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/settings/settings_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzz::ScratchDir() / "settings";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "settings.db";
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::Open(file.string());
  if (!store) std::abort();
  (void)store->GetInt("best_score", 0);
  (void)store->GetString("name", "");
  store->SetInt("best_score", 1234);
  store->SetString("name", "fuzz");
  if (store->GetInt("best_score", 0) != 1234 || store->GetString("name", "") != "fuzz") {
    std::abort();
  }
  store->DeleteKey("name");
  if (store->HasKey("name")) std::abort();
  return 0;
}
