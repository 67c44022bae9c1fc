// A copy for a drawn size is made once that size comes back soon.
#include "engine/render/drawn_again.h"

#include <gtest/gtest.h>

namespace {

using engine::RecentDraws;

TEST(RecentDraws, ASizeIsWorthACopyOnlyWhenItComesBackSoon) {
  struct Case {
    const char* name;
    int64_t first, again;
    bool worth;
  };
  // The window includes its last frame: a gap of exactly kWithinFrames still counts, one frame
  // more does not.
  const Case cases[] = {
      {"twice in one frame", 5, 5, true},
      {"on the next frame", 5, 6, true},
      {"at the end of the window", 5, 5 + RecentDraws<int>::kWithinFrames, true},
      {"just after it", 5, 6 + RecentDraws<int>::kWithinFrames, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so that 42 is unseen at the first call.
    RecentDraws<int> recent;
    EXPECT_FALSE(recent.DrawnAgainSoon(42, c.first));
    EXPECT_EQ(recent.DrawnAgainSoon(42, c.again), c.worth);
  }
}

TEST(RecentDraws, ASizeThatNeverComesBackNeverIs) {
  RecentDraws<int> recent;
  // A piece growing in: a new size every frame.
  for (int frame = 0; frame < 1000; ++frame) EXPECT_FALSE(recent.DrawnAgainSoon(frame, frame));
}

TEST(RecentDraws, AWholeScreenOfSizesIsRememberedUntilTheNextFrame) {
  RecentDraws<int> recent;
  constexpr int kSizes = 200;
  // All the sizes are drawn before the first one repeats, so a memory with room for fewer than 200
  // would forget some and kept would fall short.
  for (int size = 0; size < kSizes; ++size) recent.DrawnAgainSoon(size, 1);
  int kept = 0;
  for (int size = 0; size < kSizes; ++size) kept += recent.DrawnAgainSoon(size, 2);
  EXPECT_EQ(kept, kSizes);
}

}  // namespace
