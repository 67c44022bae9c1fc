#pragma once
// Fixed numbers of the track and the challenge levels.
#include <array>
#include <string_view>

class Const {
 public:
  /// Height of a level tile in interface units; a level is two tiles.
  static constexpr int BACK_HEIGHT = 1250;

  /// Challenge level k (from 1) is entry k - 1: catalogue numbers counted from
  /// 1, separated by single blanks, in the order the groups come down the
  /// track. Levels 1 to 50 are played; 51 is what is stored after level 50.
  // Five levels per row.
  // clang-format off
  static constexpr std::array<std::string_view, 51> Levels = {
      "1 2",          "3 4",          "5 6",          "7 8",          "9 10",
      "5 6 7",        "8 9 10",       "6 7 8",        "4 5 6",        "8 9 10",
      "3 4 5",        "1 8 9",        "2 3 4",        "5 2 1",        "7 9 10",
      "4 6 3",        "1 2 5",        "5 6 7 8",      "1 2 3 4",      "2 3 4 5",
      "7 8 9 10",     "6 3 8 1",      "7 2 5 4",      "9 10 1 3",     "6 8 2 4",
      "5 1 3 7",      "10 2 3 4",     "8 7 6 5",      "1 2 3 10",     "4 5 9 7",
      "8 1 2 3",      "4 5 6 7",      "8 9 10 3",     "5 6 7 1 3",    "8 9 10 2 4",
      "6 7 8 3 5",    "4 5 6 1 2",    "8 9 10 7 5",   "3 4 5 10 7",   "1 8 9 2 6",
      "2 3 4 8 9",    "5 2 1 3 4",    "7 9 10 6 8",   "4 6 3 1 7",    "1 2 5 10 8",
      "1 2 3 4 5 6",  "3 4 7 8 9 10", "5 6 1 2 3 4",  "7 8 9 10 6 5", "9 10 1 2 3 4",
      "1",
  };
  // clang-format on
};
