#pragma once
// A one-line text entry: a click focuses it, typed text is appended up to
// `characterLimit` characters (0: no limit), Backspace removes the last
// character, Enter ends the edit (and submits it) and Tab asks for the next
// field. Password fields show a bullet per
// character; number fields take digits only. The shown text goes to
// `textComponent` with rich text off, so typed tags show as typed.
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/render/selectable.h"
#include "engine/render/text.h"
#include "engine/render/text_input.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  enum class ContentType {
    kStandard,
    /// Any characters, shown as bullets.
    kPassword,
    /// Digits with an optional leading minus.
    kIntegerNumber,
    /// Digits only, shown as bullets.
    kPin,
  };

  Ref<Text> textComponent;
  /// Shown while the field is empty and not focused.
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  ContentType contentType = ContentType::kStandard;
  /// After every change of the text, with the new text.
  Event<const std::string&> onValueChanged;
  /// When an edit ends (Enter or focus lost), with the text.
  Event<const std::string&> onEndEdit;
  /// Enter was pressed in the field (after the edit ended), with the text.
  Event<const std::string&> onSubmit;
  /// Tab was pressed in the field; Shift-Tab is not told apart.
  Event<> onTab;
  /// What the field holds, for a platform's own text box (the browser's,
  /// see native_text_box.h): an autocomplete token such as "email" or
  /// "current-password". Empty: "current-password" for passwords, else "off".
  std::string autocomplete;

  ~InputField() override;

  const std::string& text() const { return text_; }
  /// Replaces the text, keeping only what the content type and the limit
  /// allow; listeners hear of a change.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);
  /// What the label shows for the current text (bullets for passwords).
  std::string DisplayText() const;
  /// Number of characters (code points) of the text.
  int characterCount() const;

  bool isFocused() const { return TextInputFocus::current() == this; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnTextInput(std::string_view utf8) override;
  void OnKeyDown(int key) override;
  void OnFocusLost() override;

 private:
  std::string Filter(std::string_view value) const;
  void RefreshLabel();
  void OpenNativeBox();
  void SyncNativeBox();
  std::string text_;
};

}  // namespace engine
