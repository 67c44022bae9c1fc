#pragma once
// The ALSA library prints its own lines on stderr while SDL looks for a sound
// device ("cannot find card '0'", nine of them on a machine with none).
// They belong in the developer's log, not on the player's terminal.

namespace engine {

/// Sends ALSA's messages to the log at debug level from now on. Does nothing
/// where the ALSA library is not there (or not used).
void RouteAlsaMessagesToLog();

}  // namespace engine
