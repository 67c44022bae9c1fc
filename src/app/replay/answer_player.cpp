/*
 * Sorts recorded answers into queues by kind and releases the front entry of a queue once the
 * engine's frame count reaches its frame. HTTP and probe answers are moved out to the caller, ad
 * loads are matched by network name, and the device state advances when it is asked for. Only the
 * front is checked, so entries must come in frame order.
 */
#include "app/replay/answer_player.h"

#include <utility>

#include "app/replay/input_recorder.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace app {

namespace {

class PlayedDeviceNetwork final : public platform::DeviceNetwork {
 public:
  explicit PlayedDeviceNetwork(AnswerPlayer& player) : player_(player) {}
  bool HasNetwork() const override { return player_.DeviceOnline(); }

 private:
  AnswerPlayer& player_;
};

}  // namespace

AnswerPlayer::AnswerPlayer(engine::Engine& engine, std::vector<RecordedAnswer> answers)
    : engine_(engine) {
  for (RecordedAnswer& a : answers) {
    switch (a.kind) {
      case RecordedAnswer::Kind::kHttp:
        http_.push_back(std::move(a));
        break;
      case RecordedAnswer::Kind::kProbe:
        probe_.push_back(std::move(a));
        break;
      case RecordedAnswer::Kind::kNetwork:
        network_.push_back(std::move(a));
        break;
      case RecordedAnswer::Kind::kAd:
        // For an ad answer, error holds the network's name, which is the key here.
        adLoads_[a.error].push_back(std::move(a));
        break;
    }
  }
}

std::unique_ptr<platform::DeviceNetwork> AnswerPlayer::MakeDeviceNetwork() {
  return std::make_unique<PlayedDeviceNetwork>(*this);
}

bool AnswerPlayer::Due(const RecordedAnswer& answer) const {
  // An answer recorded at frame 120 waits at 119 and is due from 120 on, so a late poll still gets
  // it.
  return answer.frame <= engine_.time.frameCount;
}

void AnswerPlayer::Served(const RecordedAnswer& answer) {
  if (echo_) echo_->WriteAnswer(answer);
}

bool AnswerPlayer::NextDue(uint64_t& serial, platform::HttpAnswer& answer) {
  if (http_.empty() || !Due(http_.front())) return false;
  // Echoed first, while the entry is whole: the move below takes its contents.
  Served(http_.front());
  serial = http_.front().serial;
  answer = std::move(http_.front().http);
  http_.pop_front();
  return true;
}

bool AnswerPlayer::TakeProbeAnswer(bool& ok, std::string& error) {
  if (probe_.empty() || !Due(probe_.front())) return false;
  Served(probe_.front());
  ok = probe_.front().ok;
  error = std::move(probe_.front().error);
  probe_.pop_front();
  return true;
}

bool AnswerPlayer::LoadEndDue(const std::string& network, LoadEnd end) {
  auto loads = adLoads_.find(network);
  // Past the recording's end the loads are not timed any more.
  if (loads == adLoads_.end() || loads->second.empty()) return true;
  const RecordedAnswer& next = loads->second.front();
  if (!Due(next)) return false;
  // A different ending is logged, but the entry is still used up and the load released.
  if (next.adEnd != end) {
    engine::Log::Error(
        "replay: a {} video load ended otherwise than recorded at frame {}: the run "
        "parted from its recording",
        network, next.frame);
  }
  Served(next);
  loads->second.pop_front();
  return true;
}

bool AnswerPlayer::DeviceOnline() {
  // Catches up on each change already due: with changes at frames 10 and 20, an ask at 25 ends on
  // the second.
  while (networkAt_ < network_.size() && Due(network_[networkAt_])) {
    online_ = network_[networkAt_++].ok;
  }
  // As the recorder writes it: on an ask that finds it changed.
  if (echo_ && echoedOnline_ != online_) {
    // Empty before the first ask, so the initial state is echoed even when offline.
    echoedOnline_ = online_;
    RecordedAnswer a;
    a.kind = RecordedAnswer::Kind::kNetwork;
    a.ok = online_;
    Served(a);
  }
  return online_;
}

}  // namespace app
