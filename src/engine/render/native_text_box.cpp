/*
 * Holds the single pointer to the platform's text box, null until one is installed.
 */
#include "engine/render/native_text_box.h"

namespace engine {

namespace {
NativeTextBox* box = nullptr;
}  // namespace

NativeTextBox* NativeTextBox::installed() {
  return box;
}

void NativeTextBox::Install(NativeTextBox* b) {
  box = b;
}

}  // namespace engine
