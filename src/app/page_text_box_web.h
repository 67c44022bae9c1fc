#pragma once
// The browser's text box for the focused field: an invisible HTML input over
// it, so a phone brings up its keyboard (e-mail, password or number) and a
// password manager can fill it. What the input receives reaches the field as
// the desktop's keys do: text as typed text, each character taken away as a
// Backspace, Enter and Tab as those keys. It closes with the field's focus;
// the input losing the focus (the keyboard dismissed) ends the field's.
#include <string>

#include "engine/render/native_text_box.h"

namespace engine {
class InputSystem;
}

namespace app {

class PageTextBox : public engine::NativeTextBox {
 public:
  explicit PageTextBox(engine::InputSystem& input);
  ~PageTextBox() override;

  void Open(const engine::NativeTextBoxRequest& request) override;
  void Sync(const std::string& text) override;
  void Close() override;

  /// Between frames: a blur of the input that nothing else answered (no
  /// other field took the focus, no press ended it) ends the field's focus,
  /// and an input no field has taken back by now closes.
  void AfterFrame();

  // From the page's input element.
  void OnText(const char* utf8);
  void OnKey(int key);
  void OnBlur();

 private:
  engine::InputSystem& input_;
  int opened_ = 0;        // counts Open calls
  int blurredOpen_ = -1;  // the Open the last blur happened in
  bool open_ = false;
  bool closeAfterFrame_ = false;
};

}  // namespace app
