#pragma once
// When a copy of a picture made for one drawn size pays for itself: once
// that size comes back soon. An animation's frames come round again within
// a few frames; a piece growing in never draws the same size twice.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

/// Remembers the last sizes drawn without a copy of their own, in a fixed
/// ring (a piece growing in passes through a new size every frame: none of
/// them costs an allocation). The ring holds more than a screen draws at
/// once, or a screen of scaled art would push each size out before it came
/// back.
template <typename Key>
class RecentDraws {
 public:
  /// Frames within which a size must come back to be worth a copy.
  static constexpr int64_t kWithinFrames = 30;

  /// Notes a draw of `key` at `frame`; true when it was drawn before within
  /// kWithinFrames.
  bool DrawnAgainSoon(const Key& key, int64_t frame) {
    for (Entry& e : entries_) {
      if (!e.used || !(e.key == key)) continue;
      const bool soon = frame - e.frame <= kWithinFrames;
      e.frame = frame;
      return soon;
    }
    entries_[next_] = {key, frame, true};
    next_ = (next_ + 1) % entries_.size();
    return false;
  }

 private:
  struct Entry {
    Key key{};
    int64_t frame = 0;
    bool used = false;
  };
  std::array<Entry, 256> entries_{};
  size_t next_ = 0;
};

}  // namespace engine
