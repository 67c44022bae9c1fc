#pragma once
// Routines: behaviour methods written as C++20 coroutines that wait across
// frames. Inside one:
//   co_await Wait(1.5f);          // 1.5 s of game (scaled) time
//   co_await WaitUnscaled(2.0f);  // real time, runs through a pause
//   co_await NextFrame();         // resume on the next frame
//   co_await WaitUntil([&] { return request.done(); });
//   co_await OtherRoutine();      // run a nested routine to its end
// A routine is started with Behaviour::StartRoutine, which runs it up to its
// first wait at once; the engine resumes it after Update on the first frame on
// which the wait is over, and never on the frame it started waiting.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "engine/coroutine.h"

namespace engine {

class Behaviour;
class RoutineScheduler;
struct Time;

struct RoutineWait {
  enum class Kind { kNone, kNextFrame, kScaled, kUnscaled, kPredicate };
  Kind kind = Kind::kNone;
  double until = 0;
  int64_t frame = 0;  // the frame on which the wait began
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    RoutineWait wait;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  /// Awaiting a routine runs it as a child of the same owner and resumes the
  /// parent on the frame after the child ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  std::shared_ptr<bool> done;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this), nullptr};
}

namespace detail {
struct WaitAwaiter {
  RoutineWait::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct PredicateAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (frame time × time scale).
inline detail::WaitAwaiter Wait(double seconds) {
  return {RoutineWait::Kind::kScaled, seconds};
}
/// Waits `seconds` of real time, also while the time scale is 0.
inline detail::WaitAwaiter WaitUnscaled(double seconds) {
  return {RoutineWait::Kind::kUnscaled, seconds};
}
inline detail::WaitAwaiter NextFrame() {
  return {RoutineWait::Kind::kNextFrame, 0};
}
/// Resumes on the first later frame on which `predicate` answers true.
inline detail::PredicateAwaiter WaitUntil(std::function<bool()> predicate) {
  return {std::move(predicate)};
}

/// Owns every running routine and resumes those whose wait is over.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Takes `routine` as owned by `owner` and runs it to its first wait.
  void Start(Behaviour* owner, Routine routine, std::shared_ptr<bool> doneFlag = nullptr);
  /// Ends every routine of `owner`; none of them runs another step.
  void StopAll(Behaviour* owner);
  /// Resumes, once each, the routines whose wait is over (frame step 4).
  void ResumeReady();
  int count() const;

  const Time& time() const { return time_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::shared_ptr<bool> doneFlag;
    bool stopped = false;
    bool running = false;
  };
  bool Ready(const Entry& e) const;
  void Step(Entry& e);
  void Finish(Entry& e);

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spare_;
  bool resuming_ = false;
};

}  // namespace engine
