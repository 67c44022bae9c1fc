#pragma once
// Hears every answer that comes from outside during a recorded session and
// has the input recorder write it with its frame: HTTP replies (bodies
// without their credentials), the connectivity probe's answers, and the
// device's network state whenever it changes, and the frame each rewarded
// video load ended on.
#include <memory>
#include <optional>

#include "platform/ads/ad_answer_tap.h"
#include "platform/connectivity/connectivity_answer_tap.h"
#include "platform/connectivity/device_network.h"
#include "platform/http/http_answer_tap.h"

namespace app {

class InputRecorder;

class AnswerRecorder final : public platform::HttpAnswerTap,
                             public platform::ConnectivityAnswerTap,
                             public platform::ads::AdAnswerTap {
 public:
  /// Answers are written once Attach has given the recorder.
  void Attach(InputRecorder& recorder) { recorder_ = &recorder; }

  /// The system's device network, its answers recorded. The recorder must
  /// outlive it.
  std::unique_ptr<platform::DeviceNetwork> MakeDeviceNetwork();

  // Every tap records; none serves.
  bool ServesAnswers() const override { return false; }
  void Arrived(const platform::HttpRequest& request) override;
  bool NextDue(uint64_t&, platform::HttpAnswer&) override { return false; }

  void ProbeAnswered(bool ok, const std::string& error) override;
  bool TakeProbeAnswer(bool&, std::string&) override { return false; }

  void LoadEnded(const std::string& network, LoadEnd end) override;
  bool LoadEndDue(const std::string&, LoadEnd) override { return true; }

  /// The device answered `online`: written when it differs from the last.
  void DeviceAnswered(bool online);

 private:
  InputRecorder* recorder_ = nullptr;
  std::optional<bool> lastOnline_;
};

}  // namespace app
