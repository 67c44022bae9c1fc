#pragma once
// The one place the connectivity probe's answers pass, so a session can be
// recorded with them and played back without a network: a recording hears
// each answer on the frame it is taken; a replay hands the recorded answers
// back on their frames, and no probe is sent. (The device's own network
// state comes through DeviceNetwork, which a recording or a replay wraps.)
#include <string>

namespace platform {

class ConnectivityAnswerTap {
 public:
  virtual ~ConnectivityAnswerTap() = default;
  /// True in a replay: probe answers come from TakeProbeAnswer and no probe
  /// goes out.
  virtual bool ServesAnswers() const = 0;
  /// Recording: a probe's answer was taken this frame.
  virtual void ProbeAnswered(bool ok, const std::string& error) = 0;
  /// Replay: the answer recorded for this frame, if one is due.
  virtual bool TakeProbeAnswer(bool& ok, std::string& error) = 0;
};

}  // namespace platform
