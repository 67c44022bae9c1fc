#include "platform/connectivity/connectivity_probe.h"

namespace platform {

// The page's fetch carries the request beside the frame; the game's client
// reads its end at each frame's poll.
struct ConnectivityProbe::State {
  HttpClient& http;
  std::string url;
  std::shared_ptr<HttpRequest> request;
  std::string error;
};

ConnectivityProbe::ConnectivityProbe(HttpClient& http, std::string url)
    : state_(std::make_unique<State>(State{http, std::move(url), nullptr, {}})) {}

ConnectivityProbe::~ConnectivityProbe() = default;

void ConnectivityProbe::Start() {
  if (!state_->request) state_->request = state_->http.Get(state_->url);
}

bool ConnectivityProbe::out() const {
  return state_->request != nullptr;
}

bool ConnectivityProbe::TakeAnswer(bool& ok) {
  State& s = *state_;
  if (!s.request || !s.request->done()) return false;
  ok = s.request->ok();
  s.error = s.request->error();
  s.request.reset();
  return true;
}

const std::string& ConnectivityProbe::error() const {
  return state_->error;
}

}  // namespace platform
