// A credential file of any content reads as values or as empty, and a value
// stored next to it reads back.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/credentials/credential_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path folder = fuzz::ScratchDir() / "credential";
  std::filesystem::create_directories(folder);
  fuzz::WriteFile(folder / platform::CredentialStore::kDefaultFileName, fuzz::Bytes(data, size));
  {
    platform::CredentialStore store(folder);
    (void)store.Get("access_token");
    (void)store.GetString("expiration_date", "01/01/1970");
  }
  // Writing over a damaged file keeps the new value (the file is rewritten
  // whole); done for short inputs only, as it syncs to disk.
  if (size < 64) {
    platform::CredentialStore store(folder);
    if (store.Set({{"access_token", "fuzz"}})) {
      platform::CredentialStore reread(folder);
      if (reread.GetString("access_token", "") != "fuzz") std::abort();
    }
  }
  return 0;
}
