/*
 * Keeps the text of a one-line field and carries its changes to the label, the platform's text box
 * and the listeners. Typed text is appended to a copy and handed to SetText, which filters the
 * whole value and stops if nothing changed; Backspace cuts the stored text directly. Focus is held
 * by TextInputFocus, not by the field, so every step that depends on it asks isFocused() afresh.
 */
#include "engine/render/input_field.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "engine/render/native_text_box.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr std::string_view kBullet = "\xE2\x80\xA2";  // U+2022

// Continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while 'A' (0x41) gives 0x40.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

/// Length in bytes of the UTF-8 sequence starting at `s[i]` (1 for a stray
/// byte, so bad input never stalls the walk).
size_t SequenceLength(std::string_view s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && IsContinuation(static_cast<unsigned char>(s[i + n]))) ++n;
  return n;
}

// Counts the bytes that start a character, so "é" (C3 A9) counts as 1.
int CountCodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

}  // namespace

// The focus is recorded outside the field, so it must be let go before the object is gone.
InputField::~InputField() {
  TextInputFocus::Release(this);
}

std::string InputField::Filter(std::string_view value) const {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < value.size();) {
    size_t len = SequenceLength(value, i);
    std::string_view cp = value.substr(i, len);
    i += len;
    unsigned char first = static_cast<unsigned char>(cp[0]);
    // One line: control characters (line breaks, tabs, escapes) are dropped.
    if (len == 1 && (first < 0x20 || first == 0x7f)) continue;
    // A sequence that begins with a continuation byte has lost its lead byte; the whole stray run
    // is dropped.
    if (IsContinuation(first)) continue;
    if (contentType == ContentType::kIntegerNumber || contentType == ContentType::kPin) {
      bool digit = len == 1 && first >= '0' && first <= '9';
      // Tests the kept text, not the input position: "a-5" gives "-5", and "-5-3" gives "-53".
      bool minus =
          contentType == ContentType::kIntegerNumber && len == 1 && first == '-' && out.empty();
      if (!digit && !minus) continue;
    }
    // Only kept characters count: with a limit of 3, a number field turns "1a234" into "123".
    if (characterLimit > 0 && count >= characterLimit) break;
    out.append(cp);
    ++count;
  }
  return out;
}

void InputField::SetText(std::string_view value) {
  std::string filtered = Filter(value);
  // Compared after filtering, so a rejected character notifies nobody, and a listener setting the
  // same text again ends here.
  if (filtered == text_) return;
  text_ = std::move(filtered);
  RefreshLabel();
  SyncNativeBox();
  // Comes last, so listeners find the label and the box already up to date.
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  text_ = Filter(value);
  RefreshLabel();
  SyncNativeBox();
}

std::string InputField::DisplayText() const {
  if (contentType == ContentType::kPassword || contentType == ContentType::kPin) {
    std::string out;
    for (int i = characterCount(); i > 0; --i) out.append(kBullet);
    return out;
  }
  return text_;
}

int InputField::characterCount() const {
  return CountCodePoints(text_);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  TextInputFocus::Set(this);
  // The box opens only if the focus really landed on this field.
  if (isFocused()) OpenNativeBox();
}

void InputField::OpenNativeBox() {
  NativeTextBox* box = NativeTextBox::installed();
  if (!box) return;
  NativeTextBoxRequest r;
  using Kind = NativeTextBoxRequest::Kind;
  const bool secret = contentType == ContentType::kPassword || contentType == ContentType::kPin;
  r.autocomplete = !autocomplete.empty() ? autocomplete : secret ? "current-password" : "off";
  // Secrecy is tested first: a PIN field with the token "email" still asks for kPassword.
  r.kind = secret                                       ? Kind::kPassword
           : contentType == ContentType::kIntegerNumber ? Kind::kNumber
           : r.autocomplete == "email"                  ? Kind::kEmail
                                                        : Kind::kText;
  r.text = text_;
  if (auto* rect = gameObject().GetComponent<RectTransform>()) {
    const Renderer* renderer = engine().GetSystem<Renderer>();
    const Viewport view = renderer ? renderer->inputViewport() : Viewport{};
    const Rect c = rect->WorldRect();
    // Canvas y grows upward and window y downward, so the top edge is c.y + c.height.
    const Vec2 topLeft = view.CanvasToScreen({c.x, c.y + c.height});
    const Vec2 bottomRight = view.CanvasToScreen({c.x + c.width, c.y});
    r.screenRect = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  }
  box->Open(r);
}

void InputField::SyncNativeBox() {
  // All fields share one box; only the focused one may write to it.
  if (!isFocused()) return;
  if (NativeTextBox* box = NativeTextBox::installed()) box->Sync(text_);
}

void InputField::DeactivateInputField() {
  if (isFocused()) TextInputFocus::Set(nullptr);
}

void InputField::OnDisable() {
  // Read before Release, after which the field no longer counts as focused.
  bool had = isFocused();
  TextInputFocus::Release(this);
  if (had) onEndEdit.Invoke(text_);
  Selectable::OnDisable();
  RefreshLabel();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Runs without any input too, or the caret would not blink.
  RefreshLabel();
}

void InputField::OnPointerClick(PointerEventData& /*e*/) {
  ActivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!IsInteractable()) return;
  // The joined text is filtered as a whole, so the limit and the leading minus take account of
  // what is already there.
  std::string next = text_;
  next.append(utf8);
  SetText(next);
}

void InputField::OnKeyDown(int key) {
  if (!IsInteractable()) return;
  if (key == Key::kBackspace) {
    if (text_.empty()) return;
    // Walks back to the last character's lead byte: for "aé" (61 C3 A9) end goes from 2 to 1,
    // leaving "a".
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    std::string next = text_.substr(0, end);
    text_ = std::move(next);
    RefreshLabel();
    SyncNativeBox();
    onValueChanged.Invoke(text_);
  } else if (key == Key::kReturn || key == 0x4000'0058 /* keypad enter */) {
    // Focus is dropped before onSubmit, so a listener can focus another field without losing it
    // again here.
    DeactivateInputField();
    onSubmit.Invoke(text_);
  } else if (key == Key::kTab) {
    onTab.Invoke();
  }
}

void InputField::OnFocusLost() {
  RefreshLabel();
  onEndEdit.Invoke(text_);
}

void InputField::RefreshLabel() {
  bool focused = isFocused();
  if (Text* label = textComponent.get()) {
    label->richText = false;
    std::string shown = DisplayText();
    // A caret that blinks twice a second in real time while focused.
    if (focused && std::fmod(time().unscaledTime, 1.0) < 0.5) shown.append("|");
    if (label->text != shown) label->text = std::move(shown);
  }
  if (Graphic* p = placeholder.get()) {
    bool show = text_.empty() && !focused;
    if (p->enabled() != show) p->SetEnabled(show);
  }
}

}  // namespace engine
