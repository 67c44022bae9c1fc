// A deployment settings file of any content loads in full or is refused with
// a message; a refusal leaves the settings as they were.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/config/deployment_settings_loader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::ScratchDir() / "deployment.json";
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  platform::DeploymentSettings settings;
  settings.walletBaseUrl = "unchanged";
  std::string error;
  if (!platform::LoadDeploymentSettings(file.string(), settings, error)) {
    if (error.empty() || settings.walletBaseUrl != "unchanged") std::abort();
  }
  return 0;
}
