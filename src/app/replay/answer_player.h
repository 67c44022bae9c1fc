#pragma once
// Serves a recording's answers from outside to a replay on the frames they
// arrived on: the HTTP client's requests are ended with the recorded replies,
// the connectivity probe's answers and the device's network state are the
// recorded ones, a rewarded video that loaded early is held to its recorded
// frame, and nothing is sent or asked of the system.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/replay/input_recording.h"
#include "platform/ads/ad_answer_tap.h"
#include "platform/connectivity/connectivity_answer_tap.h"
#include "platform/connectivity/device_network.h"
#include "platform/http/http_answer_tap.h"

namespace engine {
class Engine;
}

namespace app {

class InputRecorder;

class AnswerPlayer final : public platform::HttpAnswerTap,
                           public platform::ConnectivityAnswerTap,
                           public platform::ads::AdAnswerTap {
 public:
  AnswerPlayer(engine::Engine& engine, std::vector<RecordedAnswer> answers);

  /// Has `recorder` write each answer as it is served, so a replay that is
  /// recorded holds the same answers as its recording.
  void Echo(InputRecorder& recorder) { echo_ = &recorder; }

  /// The device network of the recorded session. The player must outlive it.
  std::unique_ptr<platform::DeviceNetwork> MakeDeviceNetwork();

  bool ServesAnswers() const override { return true; }
  void Arrived(const platform::HttpRequest&) override {}
  bool NextDue(uint64_t& serial, platform::HttpAnswer& answer) override;

  void ProbeAnswered(bool, const std::string&) override {}
  bool TakeProbeAnswer(bool& ok, std::string& error) override;

  bool LoadEndDue(const std::string& network, LoadEnd end) override;
  void LoadEnded(const std::string&, LoadEnd) override {}

  /// The recorded device network state at the current frame.
  bool DeviceOnline();

  /// Recorded HTTP and probe answers not served yet: at the end of a replay
  /// that ran its recorded frames, some left means the run parted from the
  /// recording.
  size_t unserved() const { return http_.size() + probe_.size(); }

 private:
  bool Due(const RecordedAnswer& answer) const;
  void Served(const RecordedAnswer& answer);

  engine::Engine& engine_;
  std::deque<RecordedAnswer> http_;
  std::deque<RecordedAnswer> probe_;
  std::vector<RecordedAnswer> network_;
  std::map<std::string, std::deque<RecordedAnswer>, std::less<>> adLoads_;
  size_t networkAt_ = 0;
  bool online_ = false;
  InputRecorder* echo_ = nullptr;
  std::optional<bool> echoedOnline_;
};

}  // namespace app
