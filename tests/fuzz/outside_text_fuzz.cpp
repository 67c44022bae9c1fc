// Any text from outside comes out of the outside-text rule as valid UTF-8
// within its use's length, with no control character, escape sequence or
// bidi control, and the same when cleaned again; a log quote of it has no
// control byte at all.
#include <cstdlib>
#include <string>

#include "engine/outside_text.h"
#include "fuzz_support.h"

namespace {

/// The code points of `s`, or aborts when it is not strict UTF-8.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80             ? 1
               : (b & 0xE0) == 0xC0 ? 2
               : (b & 0xF0) == 0xE0 ? 3
               : (b & 0xF8) == 0xF0 ? 4
                                    : 0;
    if (n == 0 || i + n > s.size()) std::abort();
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) std::abort();
      cp = (cp << 6) | (c & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) std::abort();
    out += cp;
    i += n;
  }
  return out;
}

bool Forbidden(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E ||
         cp == 0x200F || cp == 0x061C || cp == 0xFEFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw = fuzz::Bytes(data, size);
  for (auto use : {engine::OutsideTextUse::kName, engine::OutsideTextUse::kLine,
                   engine::OutsideTextUse::kParagraph}) {
    const std::string kept = engine::CleanOutsideText(raw, use);
    const std::u32string cps = Decode(kept);
    if (cps.size() > engine::OutsideTextChars(use)) std::abort();
    for (size_t i = 0; i < cps.size(); ++i) {
      if (Forbidden(cps[i])) std::abort();
      if (cps[i] == ' ' && (i == 0 || i + 1 == cps.size() || cps[i - 1] == ' ')) std::abort();
    }
    if (engine::CleanOutsideText(kept, use) != kept) std::abort();
  }
  const std::string logged = engine::LogSafe(raw);
  Decode(logged);
  for (unsigned char c : logged) {
    if (c < 0x20 || c == 0x7F) std::abort();
  }
  if (logged.size() > 8 * engine::kLogQuoteBytes + 64) std::abort();
  if (engine::IsStorableToken(raw)) {
    for (unsigned char c : raw) {
      if (c < 0x20 || c > 0x7E) std::abort();
    }
  }
  return 0;
}
