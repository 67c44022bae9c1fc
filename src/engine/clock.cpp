#include "engine/clock.h"

#include <chrono>
#include <ctime>

namespace engine {

double SystemFrameClock::NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemWallClock::LocalSecondsSince1970() {
  using namespace std::chrono;
  auto now = system_clock::now();
  double utc = duration<double>(now.time_since_epoch()).count();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The local calendar reading counted from the local 1970-01-01 00:00 is the
  // UTC count shifted by the zone's current offset.
  return utc + static_cast<double>(local.tm_gmtoff);
}

}  // namespace engine
