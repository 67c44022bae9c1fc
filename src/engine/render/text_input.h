#pragma once
// Typed text goes to one receiver at a time, the focused input field. The
// input system hands SDL's text and key events to TextInputFocus, which
// passes them on; giving focus starts the platform's text input (the phone's
// on-screen keyboard) and taking it away stops it.
#include <string_view>

namespace engine {

class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  /// Text typed or composed, UTF-8.
  virtual void OnTextInput(std::string_view utf8) = 0;
  /// A key went down (or repeated) while focused; engine::Key codes.
  virtual void OnKeyDown(int key) = 0;
  /// Focus moved elsewhere (another field, a press outside, Enter).
  virtual void OnFocusLost() {}
};

/// There is one keyboard, so there is one focus for the process.
class TextInputFocus {
 public:
  static ITextInputHandler* current();
  /// Focuses `handler` (nullptr clears the focus). The one that had it hears
  /// OnFocusLost first.
  static void Set(ITextInputHandler* handler);
  /// Clears the focus if `handler` has it, without calling it back (it is
  /// being disabled or destroyed).
  static void Release(ITextInputHandler* handler);
  /// Pass events to the focused handler; nothing happens without one.
  static void DeliverText(std::string_view utf8);
  static void DeliverKeyDown(int key);
};

}  // namespace engine
