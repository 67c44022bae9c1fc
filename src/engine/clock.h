#pragma once
// The two clocks the game reads, both replaceable so tests and replays are exact.
// The frame clock measures how long a frame took; the wall clock gives the
// device's local date and time.

namespace engine {

/// Monotonic seconds from an arbitrary origin.
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual double NowSeconds() = 0;
};

/// Seconds elapsed from the local calendar date 1970-01-01 00:00:00 to the
/// current local date and time, with fractions. This is deliberately the
/// local calendar, not a UTC epoch: it only serves to measure intervals.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double LocalSecondsSince1970() = 0;
};

class SystemFrameClock final : public FrameClock {
 public:
  double NowSeconds() override;
};

class SystemWallClock final : public WallClock {
 public:
  double LocalSecondsSince1970() override;
};

/// A clock that only moves when told to: for tests and deterministic runs.
class ManualClock final : public FrameClock, public WallClock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
  double NowSeconds() override { return now_; }
  double LocalSecondsSince1970() override { return now_; }
  void Set(double seconds) { now_ = seconds; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_;
};

}  // namespace engine
