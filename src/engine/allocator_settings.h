#pragma once
// How the C allocator treats large blocks in this process.

namespace engine {

/// Hands large freed blocks (pictures, surfaces, sounds) back to the system
/// at once. The C library otherwise raises its threshold for mapping a
/// block of its own each time such a block is freed, after which picture-
/// sized blocks come from the heap and their pages stay with the process
/// when freed: resident memory creeps up over a session. Call it first
/// thing in main.
void ReturnLargeBlocksWhenFreed();

/// Gives the free pages of every allocator arena back to the system: the
/// arenas of threads that made things and are now idle keep them otherwise.
/// Takes a moment; call it off the frame.
void ReturnFreePages();

}  // namespace engine
