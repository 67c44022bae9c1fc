/*
 * Runs coroutines across frames on behalf of their owners. Start takes over the handle and steps
 * it to its first wait, the awaiters write the condition into the promise, and ResumeReady later
 * asks Ready about it and steps again. Ended or stopped entries are only marked at first; the
 * sweep that closes ResumeReady frees what is left of them and keeps the Entry for reuse.
 */
#include "engine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to learn its type. The exception ends here, so the coroutine reaches its final
    // suspend, counts as done and lets a waiting parent go on.
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& p = parent.promise();
  done = std::make_shared<bool>(false);
  // The lambda holds its own share of the flag, which the child's entry sets through Finish. The
  // parent stands earlier in entries_, so a child that ends during a pass resumes it one frame
  // later.
  std::shared_ptr<bool> flag = done;
  p.wait = {RoutineWait::Kind::kPredicate, 0, p.scheduler->time().frameCount,
            [flag] { return *flag; }};
  p.scheduler->Start(p.owner, std::move(child), flag);
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  const Time& t = p.scheduler->time();
  double base = kind == RoutineWait::Kind::kUnscaled ? t.unscaledTime : t.time;
  p.wait.kind = kind;
  // Wait(1.5) begun at time 10 gives 11.5.
  p.wait.until = base + seconds;
  p.wait.frame = t.frameCount;
  p.wait.predicate = nullptr;
}

void PredicateAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = {RoutineWait::Kind::kPredicate, 0, p.scheduler->time().frameCount, std::move(predicate)};
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e->handle) e->handle.destroy();
  }
}

void RoutineScheduler::Start(Behaviour* owner, Routine routine, std::shared_ptr<bool> doneFlag) {
  if (!routine.valid()) return;
  std::unique_ptr<Entry> entry;
  if (!spare_.empty()) {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = Entry{};
  } else {
    entry = std::make_unique<Entry>();
  }
  entry->handle = routine.Release();
  entry->owner = owner;
  entry->doneFlag = std::move(doneFlag);
  auto& p = entry->handle.promise();
  p.scheduler = this;
  p.owner = owner;
  // The entry stays put on the heap even if the routine starts others and entries_ grows, so this
  // pointer remains good during Step.
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  Step(*raw);
}

void RoutineScheduler::Step(Entry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.doneFlag) *e.doneFlag = true;
  e.stopped = true;
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  for (auto& e : entries_) {
    if (e->owner != owner || e->stopped) continue;
    e->stopped = true;
    // A routine that is running right now (it stopped its own owner) is
    // destroyed once it has suspended; every other one goes at once.
    if (!e->running && e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  }
}

bool RoutineScheduler::Ready(const Entry& e) const {
  const RoutineWait& w = e.handle.promise().wait;
  if (w.frame >= time_.frameCount) return false;  // never on the frame the wait began
  // Absorbs rounding in summed frame times: 11.4999999999 counts as 11.5.
  constexpr double kEpsilon = 1e-9;
  switch (w.kind) {
    case RoutineWait::Kind::kNone:
    case RoutineWait::Kind::kNextFrame:
      return true;
    case RoutineWait::Kind::kScaled:
      return time_.time + kEpsilon >= w.until;
    case RoutineWait::Kind::kUnscaled:
      return time_.unscaledTime + kEpsilon >= w.until;
    case RoutineWait::Kind::kPredicate:
      return !w.predicate || w.predicate();
  }
  return true;
}

void RoutineScheduler::ResumeReady() {
  resuming_ = true;
  // Routines started while this pass runs wait for a later frame.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || !e.handle) continue;
    if (Ready(e)) Step(e);
  }
  resuming_ = false;
  // Sweep ended routines, keeping the order of the rest and the entry memory.
  auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const std::unique_ptr<Entry>& e) { return !e->stopped; });
  for (auto it = keep; it != entries_.end(); ++it) {
    // A finished coroutine rests at its final suspend and still holds its frame; one ended by
    // StopAll has an empty handle unless it was running at the time.
    if ((*it)->handle) (*it)->handle.destroy();
    (*it)->handle = {};
    (*it)->doneFlag.reset();
    spare_.push_back(std::move(*it));
  }
  entries_.erase(keep, entries_.end());
}

int RoutineScheduler::count() const {
  int n = 0;
  for (auto& e : entries_) n += e->stopped ? 0 : 1;
  return n;
}

}  // namespace engine
