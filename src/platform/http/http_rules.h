#pragma once
// What the game's HTTP client accepts before anything goes on the wire, and
// the form encoding, shared by every transport.
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// The address starts with "https://" (any letter case).
bool StartsWithHttps(const std::string& url);
/// Neither the name nor the value could add headers of its own (no line
/// break or NUL), and the name is a non-empty token without a colon.
bool IsSafeHeader(const std::string& name, const std::string& value);
/// "application/x-www-form-urlencoded" body of `fields`, in the order given:
/// letters, digits and "-._~" stay, every other byte becomes %XX.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace platform
