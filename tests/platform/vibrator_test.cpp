// A machine without a haptic device (every test machine) must take buzz
// requests quietly, whether or not the device was looked for.
#include <gtest/gtest.h>

#include "platform/vibration/vibrator.h"

TEST(VibratorTest, WithoutAHapticDeviceBuzzesAreCountedAndSkipped) {
  for (bool enabled : {false, true}) {
    platform::Vibrator v(enabled);
    v.Vibrate();
    v.Vibrate();
    EXPECT_EQ(v.requests(), 2) << enabled;
    if (!enabled) {
      EXPECT_FALSE(v.available());
    }
  }
}
