// A recording of any content is read or refused with its line; what is read,
// written out again, reads back as the same session, answers included.
#include <cstdlib>

#include "app/replay/input_recording.h"
#include "fuzz_support.h"

// Parses the input, formats the result and parses that text again, then compares the two
// recordings field by field. A refused input ends the run early, and any mismatch aborts, which
// the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<app::InputRecording> r = app::ParseInputRecording(fuzz::Bytes(data, size), error);
  if (!r) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  const std::string text = app::FormatRecording(*r);
  std::optional<app::InputRecording> again = app::ParseInputRecording(text, error);
  // The equal sizes checked here let the loops below index both lists with one counter.
  if (!again || again->events.size() != r->events.size() || again->seed != r->seed ||
      again->wallClockStart != r->wallClockStart || again->endFrame != r->endFrame ||
      again->scene != r->scene || again->autostart != r->autostart ||
      again->settings != r->settings || again->answers.size() != r->answers.size()) {
    std::abort();
  }
  for (size_t i = 0; i < r->answers.size(); ++i) {
    const app::RecordedAnswer &a = r->answers[i], &b = again->answers[i];
    // Compared whatever the kind, so a field the parser fills but the formatter drops for that
    // kind aborts.
    if (a.kind != b.kind || a.serial != b.serial || a.ok != b.ok || a.error != b.error ||
        a.adEnd != b.adEnd || a.http.path != b.http.path || a.http.status != b.http.status ||
        a.http.error != b.http.error || a.http.body != b.http.body ||
        a.http.reachedHost != b.http.reachedHost) {
      std::abort();
    }
  }
  for (size_t i = 0; i < r->events.size(); ++i) {
    const app::RecordedEvent &a = r->events[i], &b = again->events[i];
    // Positions have no tolerance: one rounded in writing aborts.
    if (a.frame != b.frame || a.kind != b.kind || a.at.x != b.at.x || a.at.y != b.at.y ||
        a.key != b.key || a.text != b.text || a.on != b.on) {
      std::abort();
    }
  }
  return 0;
}
