/*
 * Turns outside answers into RecordedAnswer entries and hands them to the attached input recorder,
 * which stamps the current frame on them. Before Attach, the callbacks drop what they hear. The
 * device network wrapper reports each system answer here and returns it to the caller unchanged.
 */
#include "app/replay/answer_recorder.h"

#include "app/replay/input_recorder.h"
#include "platform/http/http_request.h"

namespace app {

namespace {

class RecordedDeviceNetwork final : public platform::DeviceNetwork {
 public:
  explicit RecordedDeviceNetwork(AnswerRecorder& recorder)
      : recorder_(recorder), system_(platform::MakeSystemDeviceNetwork()) {}
  bool HasNetwork() const override {
    const bool online = system_->HasNetwork();
    recorder_.DeviceAnswered(online);
    return online;
  }

 private:
  AnswerRecorder& recorder_;
  std::unique_ptr<platform::DeviceNetwork> system_;
};

}  // namespace

std::unique_ptr<platform::DeviceNetwork> AnswerRecorder::MakeDeviceNetwork() {
  return std::make_unique<RecordedDeviceNetwork>(*this);
}

void AnswerRecorder::Arrived(const platform::HttpRequest& request) {
  if (!recorder_) return;
  RecordedAnswer a;
  a.kind = RecordedAnswer::Kind::kHttp;
  a.serial = request.serial();
  a.http.path = platform::PathOfUrl(request.url());
  a.http.status = request.status();
  a.http.error = request.error();
  a.http.body = RedactReplyBody(request.body());
  a.http.reachedHost = request.reachedHost();
  recorder_->WriteAnswer(std::move(a));
}

void AnswerRecorder::ProbeAnswered(bool ok, const std::string& error) {
  if (!recorder_) return;
  RecordedAnswer a;
  a.kind = RecordedAnswer::Kind::kProbe;
  a.ok = ok;
  if (!ok) a.error = error;
  recorder_->WriteAnswer(std::move(a));
}

void AnswerRecorder::LoadEnded(const std::string& network, LoadEnd end) {
  if (!recorder_) return;
  RecordedAnswer a;
  a.kind = RecordedAnswer::Kind::kAd;
  // The network's name travels in error, where AnswerPlayer looks for it.
  a.error = network;
  a.adEnd = end;
  recorder_->WriteAnswer(std::move(a));
}

void AnswerRecorder::DeviceAnswered(bool online) {
  // Returning before lastOnline_ is set keeps a state heard outside a recording from counting as
  // written. The empty optional equals neither true nor false, so the first state heard while
  // recording is written.
  if (!recorder_ || !recorder_->recording() || lastOnline_ == online) return;
  lastOnline_ = online;
  RecordedAnswer a;
  a.kind = RecordedAnswer::Kind::kNetwork;
  a.ok = online;
  recorder_->WriteAnswer(std::move(a));
}

}  // namespace app
