#pragma once
// Work made ahead on background threads and taken when first needed. A job
// that no worker has started is made on the taking thread, so start-up makes
// only what its first frame needs before it. A job a worker is making is
// waited for a short while, then made on the taking thread too (jobs give
// the same result on every call, and the first result stored is kept), so a
// worker starved by a busy machine cannot hold the frame up for long.
//
// Workers run at the lowest priority, so on a machine with few cores (or a
// busy one) they fill the gaps the game's own threads leave.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

/// One job's life: queued, being made, made. Shared by the pool and takers.
class BackgroundJobBase {
 public:
  virtual ~BackgroundJobBase() = default;
  /// Makes the result on a worker, unless a taker has it or is on it.
  virtual void RunOnWorker() = 0;
};

template <typename T>
class BackgroundJob final : public BackgroundJobBase {
 public:
  explicit BackgroundJob(std::function<T()> make) : make_(std::move(make)) {}

  /// The result, made on this thread first when no worker has made it yet.
  /// Called from one taking thread (the main one).
  T& Take() {
    {
      std::unique_lock lock(mutex_);
      if (!result_ && running_)
        made_.wait_for(lock, kPatience, [this] { return result_.has_value(); });
      if (result_) return *result_;
      claimed_ = true;  // a worker that has not started leaves it alone
    }
    T made = make_();
    std::lock_guard lock(mutex_);
    if (!result_) result_.emplace(std::move(made));
    return *result_;
  }
  /// Whether the result is there without making anything.
  bool ready() const {
    std::lock_guard lock(mutex_);
    return result_.has_value();
  }

  void RunOnWorker() override {
    {
      std::lock_guard lock(mutex_);
      if (result_ || claimed_) return;
      running_ = true;
    }
    T made = make_();
    {
      std::lock_guard lock(mutex_);
      if (!result_) result_.emplace(std::move(made));
    }
    made_.notify_all();
  }

 private:
  static constexpr std::chrono::milliseconds kPatience{40};
  std::function<T()> make_;
  mutable std::mutex mutex_;
  std::condition_variable made_;
  bool claimed_ = false;
  bool running_ = false;
  std::optional<T> result_;
};

class BackgroundWork {
 public:
  /// `threads` workers; 0 chooses one fewer than the cores this process may
  /// use (at least one, at most seven). A negative count starts none: every
  /// job is then made when it is taken.
  explicit BackgroundWork(int threads = 0);
  /// Drops the jobs not started and waits for the ones being made.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  /// Queues `make`; workers take jobs in the order they were posted.
  template <typename T>
  std::shared_ptr<BackgroundJob<T>> Post(std::function<T()> make) {
    auto job = std::make_shared<BackgroundJob<T>>(std::move(make));
    Enqueue(job, false);
    return job;
  }
  /// Queues `make` ahead of every job waiting: work the game waits for now
  /// (a downloaded picture) goes before work made ahead of need.
  template <typename T>
  std::shared_ptr<BackgroundJob<T>> PostFirst(std::function<T()> make) {
    auto job = std::make_shared<BackgroundJob<T>>(std::move(make));
    Enqueue(job, true);
    return job;
  }
  int threads() const { return static_cast<int>(workers_.size()); }
  /// Whether the workers have cores of their own to run on beside the
  /// posting thread. On a single core they can only take turns with it, in
  /// slices of several milliseconds taken out of its frames.
  bool runsBeside() const { return !workers_.empty() && cores_ > 1; }
  /// Blocks until every queued job has been run or claimed (tests, benchmarks).
  void WaitIdle();

 private:
  void Enqueue(std::shared_ptr<BackgroundJobBase> job, bool first);
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<BackgroundJobBase>> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  int cores_ = 1;
  std::vector<std::thread> workers_;
};

}  // namespace engine
