#include "platform/connectivity/connectivity_probe.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>

#include "engine/wake_signal.h"

namespace platform {

namespace {

// A probe out waits on its sockets this long at a time between looks at
// whether the game is closing, which it may therefore wait for once.
constexpr int kWaitMilliseconds = 20;

// Where a probe is: the frame moves it from idle to out and from answered to
// idle, the worker from out to answered.
enum Phase : int { kIdle, kOut, kAnswered };

}  // namespace

struct ConnectivityProbe::State {
  State(HttpClientOptions o, std::string u) : options(std::move(o)), url(std::move(u)) {}

  const HttpClientOptions options;
  const std::string url;
  std::atomic<int> phase{kIdle};
  // Written by the worker before the phase becomes kAnswered; read by the
  // frame after it sees kAnswered and before it sends the next probe.
  bool ok = false;
  std::string error;

  engine::WakeSignal signal;  // asked: a probe to send
  std::thread worker;

  void Run() {
    // A batch thread never takes the processor from the frame when it wakes:
    // on a single core the probe runs when the frame's turn is over.
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    HttpClient client(options);
    while (signal.WaitForTurn(false)) {
      std::shared_ptr<HttpRequest> request = client.Get(url);
      for (;;) {
        client.Poll();
        if (request->done() || signal.stopping()) break;
        client.WaitForActivity(kWaitMilliseconds);
      }
      if (!request->done()) return;  // closing: the request ends with the client
      ok = request->ok();
      error = request->error();
      phase.store(kAnswered, std::memory_order_release);
    }
  }
};

ConnectivityProbe::ConnectivityProbe(HttpClient& http, std::string url)
    : state_(std::make_unique<State>(http.options(), std::move(url))) {
  state_->worker = std::thread([state = state_.get()] { state->Run(); });
}

ConnectivityProbe::~ConnectivityProbe() {
  state_->signal.Stop();
  state_->worker.join();
}

void ConnectivityProbe::Start() {
  State& s = *state_;
  if (s.phase.load(std::memory_order_acquire) != kIdle) return;
  s.phase.store(kOut, std::memory_order_relaxed);
  s.signal.Ask();
}

bool ConnectivityProbe::out() const {
  return state_->phase.load(std::memory_order_acquire) != kIdle;
}

bool ConnectivityProbe::TakeAnswer(bool& ok) {
  State& s = *state_;
  if (s.phase.load(std::memory_order_acquire) != kAnswered) return false;
  ok = s.ok;
  s.phase.store(kIdle, std::memory_order_relaxed);
  return true;
}

const std::string& ConnectivityProbe::error() const {
  return state_->error;
}

}  // namespace platform
