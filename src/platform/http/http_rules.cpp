/*
 * Tests addresses and headers byte by byte and builds form bodies by escaping names and values
 * through one shared helper, keeping no state between calls.
 */
#include "platform/http/http_rules.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {
namespace {

void AppendEncoded(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, since a negative char is invalid for isalnum and would index kHex below zero.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // High half first: a space, 0x20, becomes %20.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}

}  // namespace

bool StartsWithHttps(const std::string& url) {
  static constexpr std::string_view kScheme = "https://";
  // std::equal gets no end for url, so a shorter one would be read past its end.
  if (url.size() < kScheme.size()) return false;
  return std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

// A header with a line break would let its value add headers of its own.
bool IsSafeHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  auto bad = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
  if (std::any_of(name.begin(), name.end(), bad)) return false;
  // A colon would end the name early; values may contain one.
  if (name.find(':') != std::string::npos) return false;
  return std::none_of(value.begin(), value.end(), bad);
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // Each field adds at least '=', so body is empty only before the first, even with empty names.
    if (!body.empty()) body += '&';
    AppendEncoded(body, name);
    body += '=';
    AppendEncoded(body, value);
  }
  return body;
}

}  // namespace platform
