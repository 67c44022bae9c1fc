#include "engine/background_work.h"

#include "engine/allocator_settings.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

/// Cores this process may run on (its affinity mask where the system has one).
int UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

/// Lowers the calling thread to the lowest priority: the frame loop, the
/// sound and the network threads go first on every core they share with
/// it, and the worker runs in the time they leave (on an idle core, at full
/// speed).
void LowerThisThread() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

}  // namespace

BackgroundWork::BackgroundWork(int threads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  threads = -1;  // a page built without threads cannot start one
#endif
  const int cores = UsableCores();
  cores_ = cores;
  if (threads == 0) threads = std::clamp(cores - 1, 1, 7);
  for (int i = 0; i < threads; ++i) {
    workers_.emplace_back([this] {
      LowerThisThread();
      Work();
    });
  }
}

BackgroundWork::~BackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
}

void BackgroundWork::Enqueue(std::shared_ptr<BackgroundJobBase> job, bool first) {
  if (workers_.empty()) return;  // made when taken
  {
    std::lock_guard lock(mutex_);
    if (first) {
      queue_.push_front(std::move(job));
    } else {
      queue_.push_back(std::move(job));
    }
  }
  wake_.notify_one();
}

void BackgroundWork::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void BackgroundWork::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<BackgroundJobBase> job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    job->RunOnWorker();
    job.reset();
    lock.lock();
    --busy_;
    if (queue_.empty() && busy_ == 0) {
      idle_.notify_all();
      // All made: the workers' arenas hold only freed scraps now.
      lock.unlock();
      ReturnFreePages();
      lock.lock();
    }
  }
}

}  // namespace engine
