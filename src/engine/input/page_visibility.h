#pragma once
// A browser page going out of sight (another tab, the phone's home screen, a
// closing tab) is the game going to the background, and coming back into
// sight is its return. The page stops calling frames while hidden, so the
// change is acted on at once, from the page's own event, rather than at a
// next frame that may never come. The page tells it several ways at once
// (visibilitychange, pagehide, the window's blur); one trip away gives one
// focus loss and one return.
namespace engine {

class InputSystem;

class PageVisibility {
 public:
  explicit PageVisibility(InputSystem& input) : input_(input) {}

  /// The page is out of sight (visibilitychange to hidden, or pagehide).
  /// Repeats are dropped.
  void Hide();
  /// The page is in sight again (visibilitychange to visible, or pageshow).
  /// The window focus changes queued while it was hidden are dropped: they
  /// are stale, and the page's visibility has told the whole story.
  void Show();
  bool hidden() const { return hidden_; }

 private:
  InputSystem& input_;
  bool hidden_ = false;
};

}  // namespace engine
