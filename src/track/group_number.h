#pragma once
// The number in an obstacle group's name, the key the catalogue is ordered by.
#include <string_view>

/// Splits `name` at every whitespace character, keeping empty pieces; when
/// there are exactly two pieces and the second is a decimal integer (optional
/// sign, 32-bit range) that number is returned, otherwise 0. "Group 7" gives
/// 7; "Group7", "Group  7" and "Group 7 b" give 0.
int GroupNumberOf(std::string_view name);
