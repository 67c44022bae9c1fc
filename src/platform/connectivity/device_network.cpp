/*
 * Answers from a fresh getifaddrs listing at each call and keeps nothing between calls; a listing
 * that fails counts as no network.
 */
#include "platform/connectivity/device_network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/log.h"

namespace platform {
namespace {

class InterfaceNetwork final : public DeviceNetwork {
 public:
  bool HasNetwork() const override {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
      engine::Log::Debug("device network: cannot list the interfaces");
      return false;
    }
    const bool online = AnyInterfaceOnline(list);
    freeifaddrs(list);
    return online;
  }
};

}  // namespace

bool AnyInterfaceOnline(const ifaddrs* interfaces) {
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    // getifaddrs may give an entry without an address, and the family is read through this
    // pointer.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    // An entry of another family does not end the search: the same interface can have a later
    // entry with its IP address.
    if (family == AF_INET || family == AF_INET6) return true;
  }
  return false;
}

std::unique_ptr<DeviceNetwork> MakeSystemDeviceNetwork() {
  return std::make_unique<InterfaceNetwork>();
}

}  // namespace platform
