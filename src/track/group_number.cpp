/*
 * Cuts the name into pieces by hand and parses the second one strictly, with 0 standing for every
 * name that does not fit.
 */
#include "track/group_number.h"

#include <charconv>
#include <string>
#include <vector>

int GroupNumberOf(std::string_view name) {
  std::vector<std::string_view> pieces;
  size_t begin = 0;
  // Runs one step past the end so the last piece is stored too.
  for (size_t i = 0; i <= name.size(); ++i) {
    bool end = i == name.size();
    if (end || name[i] == ' ' || name[i] == '\t' || name[i] == '\n' || name[i] == '\r' ||
        name[i] == '\v' || name[i] == '\f') {
      pieces.push_back(name.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  if (pieces.size() != 2) return 0;
  std::string_view digits = pieces[1];
  if (!digits.empty() && digits.front() == '+') {
    // from_chars accepts a minus but no plus, so the plus is dropped here; the second check stops
    // "+-7" from passing as -7.
    digits.remove_prefix(1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return 0;
  }
  if (digits.empty()) return 0;
  int value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The pointer check rejects trailing characters, as in "7b"; the error code covers overflow.
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return 0;
  return value;
}
