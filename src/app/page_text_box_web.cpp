#include "app/page_text_box_web.h"

#include <emscripten.h>

#include "engine/input/input_system.h"
#include "engine/key_codes.h"
#include "engine/render/text_input.h"

namespace {

app::PageTextBox* active = nullptr;

// clang-format off
// One input element for the page, made on first use. Its keyboard events
// stay with it: SDL listens on the window and would type every key twice.
EM_JS(void, nimbora_text_box_open, (float x, float y, float w, float h, int kind,
                                    const char* autocomplete, const char* text), {
  var t = Module.nimboraTextBox;
  if (!t) {
    var box = document.createElement("input");
    box.id = "nimbora-text-box";
    box.setAttribute("autocapitalize", "off");
    box.setAttribute("autocorrect", "off");
    box.setAttribute("spellcheck", "false");
    // Invisible but there: the canvas draws the field; 16px keeps phones from zooming in.
    box.style.cssText = "position:fixed;z-index:2;margin:0;padding:0;border:0;outline:none;" +
      "background:transparent;color:transparent;caret-color:transparent;opacity:0;" +
      "font-size:16px;display:none;";
    t = Module.nimboraTextBox = { box: box, shown: "", open: false, closing: false };
    var points = function(s) { return Array.from(s); };
    box.addEventListener("input", function() {
      if (!t.open) return;
      var before = points(t.shown), after = points(box.value);
      var same = 0;
      while (same < before.length && same < after.length && before[same] === after[same]) same++;
      for (var i = before.length; i > same; i--) _nimbora_text_box_key(0);
      var added = after.slice(same).join("");
      if (added) {
        var bytes = lengthBytesUTF8(added) + 1;
        var buffer = _nimbora_text_box_buffer(bytes);
        stringToUTF8(added, buffer, bytes);
        _nimbora_text_box_text(buffer);
      }
      t.shown = box.value;
    });
    ["keydown", "keypress", "keyup"].forEach(function(name) {
      box.addEventListener(name, function(e) {
        e.stopPropagation();
        if (name !== "keydown") return;
        if (e.key === "Enter") { e.preventDefault(); _nimbora_text_box_key(1); }
        if (e.key === "Tab") { e.preventDefault(); _nimbora_text_box_key(2); }
      });
    });
    box.addEventListener("blur", function() {
      if (t.open && !t.closing) _nimbora_text_box_blurred();
    });
    document.body.appendChild(box);
  }
  var kinds = ["text", "email", "password", "text"];
  var b = t.box;
  b.type = kinds[kind] || "text";
  b.inputMode = kind === 3 ? "numeric" : kind === 1 ? "email" : "text";
  b.autocomplete = UTF8ToString(autocomplete);
  b.name = b.autocomplete === "email" ? "email" : kind === 2 ? "password" : "text";
  b.setAttribute("aria-label", b.autocomplete === "email" ? "E-mail" : kind === 2 ? "Password" : "Text");
  b.style.left = x + "px";
  b.style.top = y + "px";
  b.style.width = Math.max(1, w) + "px";
  b.style.height = Math.max(1, h) + "px";
  b.style.display = "block";
  t.shown = b.value = UTF8ToString(text);
  t.open = true;
  b.focus({ preventScroll: true });
});
EM_JS(void, nimbora_text_box_sync, (const char* text), {
  var t = Module.nimboraTextBox;
  if (t && t.open) t.shown = t.box.value = UTF8ToString(text);
});
EM_JS(void, nimbora_text_box_close, (), {
  var t = Module.nimboraTextBox;
  if (!t || !t.open) return;
  t.open = false;
  t.closing = true;
  t.box.blur();
  t.closing = false;
  t.box.value = t.shown = "";
  t.box.style.display = "none";
});
// clang-format on

}  // namespace

namespace {
std::string textBuffer;  // what the page writes typed text into
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* nimbora_text_box_buffer(int bytes) {
  textBuffer.assign(static_cast<size_t>(bytes > 0 ? bytes : 1), '\0');
  return textBuffer.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void nimbora_text_box_text(const char* utf8) {
  if (active) active->OnText(utf8);
}

/// 0 Backspace, 1 Enter, 2 Tab.
extern "C" EMSCRIPTEN_KEEPALIVE void nimbora_text_box_key(int which) {
  static constexpr int kKeys[] = {engine::Key::kBackspace, engine::Key::kReturn, engine::Key::kTab};
  if (active && which >= 0 && which < 3) active->OnKey(kKeys[which]);
}

extern "C" EMSCRIPTEN_KEEPALIVE void nimbora_text_box_blurred() {
  if (active) active->OnBlur();
}

namespace app {

PageTextBox::PageTextBox(engine::InputSystem& input) : input_(input) {
  active = this;
  engine::NativeTextBox::Install(this);
}

PageTextBox::~PageTextBox() {
  engine::NativeTextBox::Install(nullptr);
  active = nullptr;
}

void PageTextBox::Open(const engine::NativeTextBoxRequest& r) {
  ++opened_;
  open_ = true;
  closeAfterFrame_ = false;
  const engine::Rect& at = r.screenRect;
  nimbora_text_box_open(at.x, at.y, at.width, at.height, static_cast<int>(r.kind),
                        r.autocomplete.c_str(), r.text.c_str());
}

void PageTextBox::Sync(const std::string& text) {
  nimbora_text_box_sync(text.c_str());
}

void PageTextBox::Close() {
  // A tap from one field to the next ends the first field's focus before the
  // second takes it, in the same frame: the input closes only if no field
  // has it by the frame's end, so the phone's keyboard stays up.
  open_ = false;
  closeAfterFrame_ = true;
}

void PageTextBox::AfterFrame() {
  if (blurredOpen_ == opened_ && open_) {
    blurredOpen_ = -1;
    engine::TextInputFocus::Set(nullptr);
  }
  if (closeAfterFrame_) {
    closeAfterFrame_ = false;
    nimbora_text_box_close();
  }
}

void PageTextBox::OnText(const char* utf8) {
  input_.InjectText(utf8);
}

void PageTextBox::OnKey(int key) {
  input_.InjectKey(key);
}

void PageTextBox::OnBlur() {
  blurredOpen_ = opened_;
}

}  // namespace app
