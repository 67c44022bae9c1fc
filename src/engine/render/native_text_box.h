#pragma once
// Where a platform types through a text box of its own: the browser puts an
// invisible HTML input over the focused field, so a phone shows its keyboard
// (of the right kind) and a password manager can fill it. What is typed there
// comes back as the desktop's text and key events; the box only follows the
// field. The desktop installs none, and nothing here runs there.
#include <string>

#include "engine/math.h"

namespace engine {

struct NativeTextBoxRequest {
  enum class Kind { kText, kEmail, kPassword, kNumber };
  /// The field's place in window points (pointer coordinates), y down.
  Rect screenRect;
  Kind kind = Kind::kText;
  /// The field's autocomplete token ("email", "current-password", "off").
  std::string autocomplete;
  std::string text;
};

class NativeTextBox {
 public:
  virtual ~NativeTextBox() = default;
  /// A field took the focus (or another field took it over).
  virtual void Open(const NativeTextBoxRequest& request) = 0;
  /// The focused field's text is now `text` (typed, filtered, or set).
  virtual void Sync(const std::string& text) = 0;
  /// No field has the focus any more.
  virtual void Close() = 0;

  /// The platform's box, or nullptr. Not owned.
  static NativeTextBox* installed();
  static void Install(NativeTextBox* box);
};

}  // namespace engine
