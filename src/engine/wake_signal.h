#pragma once
// The asking side and the waiting side of one thread that sleeps until it is
// asked for a turn (or told to stop). Asks made while a turn runs are served
// by one more turn.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

class WakeSignal {
 public:
  /// Asks for a turn; returns at once.
  void Ask() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      asked_ = true;
    }
    wake_.notify_one();
  }
  /// Tells the waiting thread to stop.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
  }
  bool stopping() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
  }
  /// Sleeps until asked or stopped. Returns true for a turn to take, false
  /// to stop. With `finishAsked`, a turn asked for before the stop is still
  /// given.
  bool WaitForTurn(bool finishAsked) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return asked_ || stopping_; });
    if (stopping_ && !(finishAsked && asked_)) return false;
    asked_ = false;
    return true;
  }
  /// Sleeps up to `timeout` for another ask (taken) or a stop: true if one
  /// came, false when the time ran out.
  bool AskedWithin(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!wake_.wait_for(lock, timeout, [this] { return asked_ || stopping_; })) return false;
    if (!stopping_) asked_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  bool stopping_ = false;
};

}  // namespace engine
