// Work made ahead: the taker gets the same result whoever made it, is never
// held up for long by a worker, and a pool going away leaves every job takeable.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/background_work.h"

namespace {

using engine::BackgroundJob;
using engine::BackgroundWork;

TEST(BackgroundWork, EveryJobGivesItsResultWhoeverMadeIt) {
  // No workers (made when taken), one, and several racing the taker.
  for (int threads : {-1, 1, 4}) {
    SCOPED_TRACE(threads);
    std::atomic<int> made{0};
    std::vector<std::shared_ptr<BackgroundJob<std::vector<int>>>> jobs;
    {
      BackgroundWork work(threads);
      for (int i = 0; i < 40; ++i) {
        jobs.push_back(work.Post<std::vector<int>>([i, &made] {
          ++made;
          return std::vector<int>(100, i);
        }));
      }
      for (int i = 0; i < 40; i += 3) EXPECT_EQ(jobs[static_cast<size_t>(i)]->Take()[99], i);
    }
    // The pool is gone: what it had not made is made by the taker.
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(jobs[static_cast<size_t>(i)]->Take(), std::vector<int>(100, i));
      EXPECT_TRUE(jobs[static_cast<size_t>(i)]->ready());
    }
    // Each job made at least once and taken from its first result on.
    EXPECT_GE(made.load(), 40);
    const int after = made.load();
    for (auto& job : jobs) job->Take();
    EXPECT_EQ(made.load(), after);
  }
}

TEST(BackgroundWork, ResultsMadeAheadCostTheTakerNothing) {
  const std::thread::id taker = std::this_thread::get_id();
  std::atomic<int> madeByTaker{0};
  BackgroundWork work(2);
  std::vector<std::shared_ptr<BackgroundJob<int>>> jobs;
  for (int i = 0; i < 10; ++i) {
    jobs.push_back(work.Post<int>([i, taker, &madeByTaker] {
      if (std::this_thread::get_id() == taker) ++madeByTaker;
      return i * i;
    }));
  }
  work.WaitIdle();
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(jobs[static_cast<size_t>(i)]->ready());
    EXPECT_EQ(jobs[static_cast<size_t>(i)]->Take(), i * i);
  }
  EXPECT_EQ(madeByTaker.load(), 0);
}

// A worker that cannot finish (a starved thread on a busy machine) holds the
// taker up only for a moment: the taker makes the job itself, and the
// worker's late result changes nothing.
TEST(BackgroundWork, AStuckWorkerDoesNotHoldTheTakerUp) {
  const std::thread::id taker = std::this_thread::get_id();
  std::atomic<bool> started{false}, release{false};
  BackgroundWork work(1);
  auto job = work.Post<int>([&] {
    if (std::this_thread::get_id() == taker) return 7;
    started = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 7;
  });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(job->ready());
  EXPECT_EQ(job->Take(), 7);
  release = true;
  work.WaitIdle();
  EXPECT_EQ(job->Take(), 7);
}

}  // namespace

#if defined(__linux__)
// Workers run beside the frame only where there is a core to spare: on a
// single core they would take their turns out of its frames.
TEST(BackgroundWork, WorkersRunBesideTheCallerOnlyWithACoreToSpare) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "this machine lends a single core";
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  bool besideOnOne = true;
  int threadsOnOne = 0;
  {
    engine::BackgroundWork work;
    besideOnOne = work.runsBeside();
    threadsOnOne = work.threads();
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_FALSE(besideOnOne);
  EXPECT_GE(threadsOnOne, 1);  // still there for what must not wait (sounds)

  engine::BackgroundWork work;
  EXPECT_TRUE(work.runsBeside());
  engine::BackgroundWork none(-1);
  EXPECT_FALSE(none.runsBeside());
}
#endif
