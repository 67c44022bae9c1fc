#pragma once
// The one place the ad networks' availability reaches the game: the end of
// each rewarded-video load (loaded, no fill, failed), reported by the slot
// once per frame. A recording hears each end with its frame; a replay holds a
// load that ended early until the frame it ended on in the recorded run, so
// the game sees a video become available on the same frame however long the
// load took here. (The videos' outcomes, a close, an end, a click, follow
// from the session's input and the frame clock.)
#include <string>

namespace platform::ads {

class AdAnswerTap {
 public:
  enum class LoadEnd { kLoaded, kNoFill, kFailed };
  virtual ~AdAnswerTap() = default;
  /// True in a replay: LoadEndDue decides when an ended load is reported.
  virtual bool ServesAnswers() const = 0;
  /// Recording: `network`'s load ended this frame.
  virtual void LoadEnded(const std::string& network, LoadEnd end) = 0;
  /// Replay: `network`'s next load end, which ended here as `end`, may be
  /// reported now (its recorded frame has come).
  virtual bool LoadEndDue(const std::string& network, LoadEnd end) = 0;
};

}  // namespace platform::ads
