/*
 * Page events run JavaScript handlers that call the exported C functions, and these pass each hide
 * or show to the one PageVisibility kept here. WatchPageLifecycle creates that object before
 * installing the handlers, because a page that is already hidden calls back at once.
 */
#include "app/page_lifecycle_web.h"

#include <emscripten.h>

#include <memory>

#include "engine/input/page_visibility.h"

namespace {

std::unique_ptr<engine::PageVisibility> visibility;

// clang-format off
EM_JS(void, nimbora_watch_page, (), {
  var resumeAudio = false;
  var audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
  var hide = function() {
    _nimbora_page_hidden();
    var ctx = audio();
    if (ctx && ctx.state === "running") {
      // The flag is set here and cleared only by a show, so visibilitychange followed by pagehide
      // still leaves the sound marked for resuming.
      resumeAudio = true;
      ctx.suspend();
    }
    Module.nimboraSave.leave();
  };
  var show = function() {
    _nimbora_page_shown();
    var ctx = audio();
    // Only a sound that was playing comes back; one still waiting for the
    // player's first touch keeps waiting for it.
    if (ctx && resumeAudio) ctx.resume();
    resumeAudio = false;
  };
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") hide(); else show();
  });
  window.addEventListener("pagehide", hide);
  window.addEventListener("pageshow", function(e) { if (e.persisted) show(); });
  if (document.visibilityState === "hidden") hide();
});
// clang-format on

}  // namespace

// Does nothing until WatchPageLifecycle has created the object.
extern "C" EMSCRIPTEN_KEEPALIVE void nimbora_page_hidden() {
  if (visibility) visibility->Hide();
}

extern "C" EMSCRIPTEN_KEEPALIVE void nimbora_page_shown() {
  if (visibility) visibility->Show();
}

namespace app {

void WatchPageLifecycle(engine::InputSystem& input) {
  visibility = std::make_unique<engine::PageVisibility>(input);
  nimbora_watch_page();
}

}  // namespace app
