#pragma once
// Key codes for GetKeyDown and text fields, without pulling SDL into game
// headers. The values are SDL's key codes (checked where the input system
// meets SDL), so a code from an SDL event can be compared directly. Letters
// and digits are their lower-case ASCII characters ('a', '7').
namespace engine::Key {

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
/// The back key: Escape on the desktop, and the phone's back key is reported
/// as Escape too.
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kDelete = 127;

inline constexpr int kScancodeFlag = 1 << 30;
inline constexpr int kRight = 79 | kScancodeFlag;
inline constexpr int kLeft = 80 | kScancodeFlag;
inline constexpr int kDown = 81 | kScancodeFlag;
inline constexpr int kUp = 82 | kScancodeFlag;
inline constexpr int kHome = 74 | kScancodeFlag;
inline constexpr int kEnd = 77 | kScancodeFlag;
/// The phone's own back key as SDL reports it (GetKeyDown(kEscape) is also
/// true when it goes down).
inline constexpr int kPhoneBack = 270 | kScancodeFlag;

}  // namespace engine::Key
