// The device's network in the browser: the browser's own online state. A
// page cannot list the interfaces; navigator.onLine is false when the phone
// has no network at all, and the connectivity probe tells the rest.
#include <emscripten.h>

#include "platform/connectivity/device_network.h"

// clang-format off
EM_JS(int, nimbora_browser_online, (), { return navigator.onLine === false ? 0 : 1; });
// clang-format on

namespace platform {
namespace {

class BrowserNetwork final : public DeviceNetwork {
 public:
  bool HasNetwork() const override { return nimbora_browser_online() != 0; }
};

}  // namespace

std::unique_ptr<DeviceNetwork> MakeSystemDeviceNetwork() {
  return std::make_unique<BrowserNetwork>();
}

}  // namespace platform
