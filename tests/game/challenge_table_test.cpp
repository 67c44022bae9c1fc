// The challenge level table and the parsing of its entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/challenge_controller.h"
#include "track/const.h"

namespace {

// Tries the text-to-numbers step on small hand-made strings, then reads the whole level table
// through the same parser. A text is split at blanks, and a piece counts only when all of it is a
// number, so "7x 8" gives 8 alone. Order and repeats are kept, which lets a level name the same
// group twice.
TEST(ParseListObstacles, KeepsOnlyTheNumbersBetweenBlanks) {
  struct Case {
    std::string text;
    std::vector<int> numbers;
  };
  const Case cases[] = {
      {"9 10", {9, 10}},  {"", {}},          {"1", {1}},    {"3  4", {3, 4}},
      {" 5 6 ", {5, 6}},  {"7 x 8", {7, 8}}, {"7x 8", {8}}, {"2 2", {2, 2}},
      {"+3 -1", {3, -1}}, {"+-3", {}},       {"1\t2", {}},  // only the blank separates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChallengeController::ParseListObstacles(c.text), c.numbers) << '"' << c.text << '"';
  }
}

TEST(ChallengeTable, FiftyLevelsOfOneToSixGroupsFromTheFirstTenThenTheEndMarker) {
  // An assertion that ends the test, because level 51 below reads index 50 and a shorter table
  // would be read past its end.
  ASSERT_EQ(Const::Levels.size(), 51u);
  struct Span {
    int from, to;
    size_t groups;
  };
  for (const Span s : {Span{1, 5, 2}, Span{6, 17, 3}, Span{18, 33, 4}, Span{34, 45, 5},
                       Span{46, 50, 6}, Span{51, 51, 1}}) {
    for (int level = s.from; level <= s.to; ++level) {
      const auto list =
          ChallengeController::ParseListObstacles(Const::Levels[static_cast<size_t>(level - 1)]);
      EXPECT_EQ(list.size(), s.groups) << "level " << level;
      for (int n : list) {
        EXPECT_GE(n, 1) << "level " << level;
        EXPECT_LE(n, 10) << "level " << level;
      }
    }
  }
  EXPECT_EQ(Const::Levels[6], Const::Levels[9]);  // levels 7 and 10 are the same
  EXPECT_EQ(Const::Levels[49], "9 10 1 2 3 4");
  EXPECT_EQ(Const::BACK_HEIGHT, 1250);
}

}  // namespace
