#include "engine/render/text_input.h"

#include <SDL.h>

#include "engine/render/native_text_box.h"

namespace engine {

namespace {
ITextInputHandler* focused = nullptr;

void PlatformTextInput(bool on) {
  // The field that takes the focus opens the platform's box itself; here
  // the box only closes with the last focus.
  if (!on) {
    if (NativeTextBox* b = NativeTextBox::installed()) b->Close();
  }
  // Without a video system (headless runs, tests) there is no keyboard to show.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
}  // namespace

ITextInputHandler* TextInputFocus::current() {
  return focused;
}

void TextInputFocus::Set(ITextInputHandler* handler) {
  if (handler == focused) return;
  ITextInputHandler* previous = focused;
  focused = handler;
  if (previous) previous->OnFocusLost();
  // The previous handler may have moved the focus again from its callback.
  PlatformTextInput(focused != nullptr);
}

void TextInputFocus::Release(ITextInputHandler* handler) {
  if (handler && focused == handler) {
    focused = nullptr;
    PlatformTextInput(false);
  }
}

void TextInputFocus::DeliverText(std::string_view utf8) {
  if (focused) focused->OnTextInput(utf8);
}

void TextInputFocus::DeliverKeyDown(int key) {
  if (focused) focused->OnKeyDown(key);
}

}  // namespace engine
