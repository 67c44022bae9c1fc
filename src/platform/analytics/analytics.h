#pragma once
// The analytics layer: logs a named event, without parameters, to the
// analytics host of the deployment settings. Sending never blocks a frame and
// never reports back; an event that could not be delivered is logged and
// dropped (nothing is queued for later).
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace platform {

class HttpClient;
class HttpRequest;

class Analytics final : public engine::EngineSystem {
 public:
  /// `baseUrl` is the analytics host ("https://host[:port]"); `appId` names
  /// the sending application. `http` is not owned and must outlive this.
  Analytics(HttpClient& http, std::string baseUrl, std::string appId);
  ~Analytics() override;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void LogEvent(const std::string& name);

  /// Events sent and not yet answered.
  int inFlight() const { return static_cast<int>(sending_.size()); }
  /// Logs the events that could not be delivered.
  void PollEvents(engine::Engine& engine) override;

 private:
  struct Sending {
    std::string name;
    std::shared_ptr<HttpRequest> request;
  };
  HttpClient& http_;
  std::string url_;
  std::string appId_;
  std::vector<Sending> sending_;
};

}  // namespace platform
