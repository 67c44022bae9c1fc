#pragma once
// Whether the device has a network of any kind: the device's own state, not
// whether our services answer (that is the connectivity probe). On Linux a
// network is there when an interface other than loopback is up and running
// with an address.
#include <memory>

struct ifaddrs;

namespace platform {

class DeviceNetwork {
 public:
  virtual ~DeviceNetwork() = default;
  /// Asks the system now; cheap enough for a few calls a second.
  virtual bool HasNetwork() const = 0;
};

/// The system's own answer for this platform.
std::unique_ptr<DeviceNetwork> MakeSystemDeviceNetwork();

/// The rule applied to an interface list as getifaddrs gives it: some entry
/// is up and running, not loopback, with an IPv4 or IPv6 address.
bool AnyInterfaceOnline(const ifaddrs* interfaces);

}  // namespace platform
