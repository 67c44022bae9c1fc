#pragma once
// The page's comings and goings, told to the game: hidden or left
// (visibilitychange, pagehide) is the game going to the background, shown
// again is its return. While hidden the page's audio is suspended (the music
// would play on in a hidden tab, frames or not), and the save folder is
// written out at once (web/pre.js), since a hidden page may be closed or
// discarded without another word.
namespace engine {
class InputSystem;
}

namespace app {

/// Starts listening; the page's events go to `input` from then on.
void WatchPageLifecycle(engine::InputSystem& input);

}  // namespace app
