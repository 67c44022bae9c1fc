/*
 * Runs the command line parser on made-up argument lists and checks the options, the exit code and
 * the printed text. Parse builds an argv, points std::cout and std::cerr at string buffers for the
 * length of the call, and hands back all three results. The fixture gives a test an empty folder
 * on disk, because some flags are judged by whether a path exists and whether it is a file or a
 * folder. A refused value must leave the options empty, return code 2 and print a single line;
 * help also leaves them empty but returns 0.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one parse left behind. The options inside result may be empty, so tests assert on them
// before reading through them, with err as the failure text.
struct Parsed {
  app::ParseResult result;
  std::string out;
  std::string err;
};

// Runs the parser on "nimbora <args>", catching what it prints.
Parsed Parse(std::vector<std::string> args) {
  // The program name takes the place of argv[0]. It has to go in before the pointers are
  // collected, since inserting moves the strings.
  args.insert(args.begin(), "nimbora");
  std::vector<char*> argv;
  // These pointers lead into the strings held by args, so args must not change again until the
  // parser has returned.
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  // The streams belong to the whole process. Their old buffers are kept and put back before out
  // and err go out of scope, or later prints would write into destroyed buffers.
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  app::ParseResult r = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {std::move(r), out.str(), err.str()};
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // within one process reuse the same path, so it is emptied before each of them.
    dir_ =
        fs::path(NIMBORA_BINARY_DIR) / "test-tmp" / ("command-line-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Only joins the path and creates nothing, which is how In("missing/last.png") can name a file
  // whose folder does not exist.
  std::string In(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Each bad value gets one line that names the flag and what it accepts, and
// nothing runs.
TEST_F(CommandLine, RefusesBadValuesWithOneLineNamingTheFlag) {
  // The temporary stream closes at the end of this statement, so the file is on disk before any
  // case runs. It serves as a file given where a folder is wanted, and as a replay file that does
  // exist.
  std::ofstream(In("a-file")) << "x";
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // The expected text is searched for inside the error, so it may stop early. The numbers sit just
  // outside what fits: 18446744073709551616 is 2^64, one more than a 64-bit seed holds, and
  // 99999999999 is too big for a 32-bit frame count. A leading plus sign or trailing letters are
  // refused as well.
  const std::vector<Case> cases = {
      {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number from 1 to 2147483647"},
      {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1 to 2147483647"},
      {{"--frames", "99999999999"}, "--frames: \"99999999999\" is not a whole number"},
      {{"--frames", "12x"}, "--frames: \"12x\" is not a whole number"},
      {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not a whole"},
      {{"--seed", "+5"}, "--seed: \"+5\" is not a whole number"},
      {{"--screenshot-every", "0", In("shots")}, "--screenshot-every: \"0\" is not a whole"},
      {{"--screenshot-every", "10", ""}, "--screenshot-every: needs a folder name"},
      {{"--screenshot-every", "10", In("a-file")}, "is a file, not a folder"},
      {{"--screenshot", In("missing/last.png")}, "--screenshot: the folder"},
      {{"--screenshot", dir_.string()}, "--screenshot: \"" + dir_.string() + "\" is a folder"},
      {{"--screenshot", ""}, "--screenshot: needs a file name"},
      {{"--report", In("missing/report.json")}, "--report: the folder"},
      {{"--data-dir", ""}, "--data-dir: needs a folder name"},
      {{"--config", ""}, "--config: needs a file name"},
      {{"--data-dir", In("a-file")}, "--data-dir: \"" + In("a-file") + "\" is a file"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"-v", "--log-level", "error"}, "--verbose: cannot go with --log-level"},
      {{"--record", In("missing/session.rec")}, "--record: the folder"},
      {{"--headless", "--replay", In("a-file"), "--bot"}, "--replay and --bot both drive"},
      {{"--ready-fd", "-1"}, "--ready-fd: \"-1\" is not a whole number from 0"},
      {{"--ready-fd", "one"}, "--ready-fd: \"one\" is not a whole number"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    Parsed p = Parse(c.args);
    EXPECT_FALSE(p.result.options);
    EXPECT_EQ(p.result.exitCode, 2);
    EXPECT_NE(p.err.find(c.expected), std::string::npos) << p.err;
    // Exactly one newline means the message ends its line and no usage text or second error
    // follows it.
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    EXPECT_EQ(p.err.find("1797693"), std::string::npos) << p.err;
  }
}

// A value as long as the shell allows, or with control characters in it, is
// quoted cut and escaped: the error stays one short line. Number options
// refuse NaN and infinities, which a range check alone lets through.
TEST_F(CommandLine, ErrorLinesQuoteLongAndOddValuesCutAndEscaped) {
  // The quote keeps the first 120 bytes and counts the rest: 100000 - 120 = 99880, the number
  // expected below.
  const std::string digits(100000, '9');
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // A newline or escape byte in a value must come out as visible characters, so that "1\n[error]
  // forged" cannot start a line of its own. 1e999 is too large for a double and is refused like
  // the spelled-out infinities. The lone digits case is a stray argument with no flag to name, so
  // just the program name is looked for.
  const std::vector<Case> cases = {
      {{"--seed", digits}, "--seed: \"" + std::string(120, '9') + "\u2026(99880 more bytes)\""},
      {{"--frames", "1\n[error] forged\x1b[2J"}, "\"1\\n[error] forged\\x1B[2J\" is not"},
      {{"--screenshot", In(std::string(5000, 'd') + "/x.png")}, "more bytes)\" does not exist"},
      {{"--bot-reaction-ms", digits}, "--bot-reaction-ms"},
      {{"--scene", digits}, "--scene"},
      {{digits}, "nimbora"},
      {{"--bot-finger-speed", "nan"}, "--bot-finger-speed: \"nan\" is not a number from 0.1 to 20"},
      {{"--bot-finger-speed", "NaN"}, "is not a number"},
      {{"--bot-finger-speed", "inf"}, "is not a number"},
      {{"--bot-finger-speed", "-infinity"}, "is not a number"},
      {{"--bot-finger-speed", "1e999"}, "is not a number"},
      {{"--bot-finger-speed", "0.05"}, "is not a number from 0.1 to 20"},
      {{"--bot-finger-speed", "21"}, "is not a number from 0.1 to 20"},
      {{"--bot-finger-speed", "1.5x"}, "is not a number"},
      {{"--bot-finger-speed", ""}, "is not a number"},
  };
  for (const Case& c : cases) {
    // The stray argument case has no second element, hence the size check before args[1] is read.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : ""));
    Parsed p = Parse(c.args);
    EXPECT_FALSE(p.result.options);
    EXPECT_EQ(p.result.exitCode, 2);
    EXPECT_NE(p.err.find(c.expected), std::string::npos) << p.err.substr(0, 600);
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err.substr(0, 600);
    // Looks for the raw escape byte. The escaped form, a backslash followed by x1B, does not match
    // it.
    EXPECT_EQ(p.err.find('\x1b'), std::string::npos);
    EXPECT_LT(p.err.size(), 600u);
  }
  // Both ends of the range are included: 0.05 and 21 are refused above, while 0.1 and 20 pass
  // here. With no flag the speed is 1.5.
  Parsed edges = Parse({"--bot-finger-speed", "0.1"});
  ASSERT_TRUE(edges.result.options) << edges.err;
  EXPECT_FLOAT_EQ(edges.result.options->botFingerSpeed, 0.1f);
  edges = Parse({"--bot-finger-speed", "20"});
  ASSERT_TRUE(edges.result.options) << edges.err;
  EXPECT_FLOAT_EQ(edges.result.options->botFingerSpeed, 20.0f);
  EXPECT_FLOAT_EQ(Parse({}).result.options->botFingerSpeed, 1.5f);
}

// The frame count and the seed are the largest values their types hold, 2^31 - 1 and 2^64 - 1, and
// 0 is the lowest descriptor accepted. The shots and new-save folders do not exist yet and are
// still accepted, unlike a missing folder around an output file.
TEST_F(CommandLine, TakesGoodValuesAndTheEdgesOfEachRange) {
  Parsed p =
      Parse({"--headless", "--frames", "2147483647", "--seed", "18446744073709551615",
             "--screenshot-every", "5", In("shots"), "--screenshot", In("last.png"), "--report",
             In("report.json"), "--data-dir", In("new-save"), "-v", "--ready-fd", "0"});
  ASSERT_TRUE(p.result.options) << p.err;
  // Refers to the options stored inside p, so p has to outlive it.
  const app::CommandLine& cl = *p.result.options;
  EXPECT_EQ(cl.frames, 2147483647);
  EXPECT_EQ(cl.seed, 18446744073709551615ULL);
  EXPECT_TRUE(cl.seedGiven);
  EXPECT_EQ(cl.screenshotEvery, 5);
  EXPECT_EQ(cl.screenshotDir, In("shots"));
  EXPECT_EQ(cl.dataDir, In("new-save"));
  EXPECT_EQ(cl.logLevel, engine::LogLevel::kDebug);
  EXPECT_EQ(cl.readyFd, 0);

  // Zero is a real seed and must not be taken for a missing one.
  Parsed zero = Parse({"--seed", "0", "--log-level", "error"});
  ASSERT_TRUE(zero.result.options) << zero.err;
  EXPECT_EQ(zero.result.options->seed, 0u);
  EXPECT_EQ(zero.result.options->logLevel, engine::LogLevel::kError);
  // -1 stands for "no descriptor given". It cannot be confused with a user's value, because the
  // flag itself refuses -1.
  EXPECT_EQ(zero.result.options->readyFd, -1);
}

// A replay repeats only on fixed headless frames, so it runs headless by
// itself rather than refusing the window it was never going to open.
TEST_F(CommandLine, AReplayRunsHeadlessWithoutBeingTold) {
  // The recording is never created, so this also shows that parsing accepts a replay path without
  // the file being there.
  Parsed p = Parse({"--replay", In("session.rec")});
  ASSERT_TRUE(p.result.options) << p.err;
  EXPECT_TRUE(p.result.options->headless);
  EXPECT_EQ(p.result.options->replayFile, In("session.rec"));
}

// Without --seed each launch plays a different opening; the log level is info.
TEST_F(CommandLine, WithoutSeedEachLaunchDrawsItsOwnAndLogsAtInfo) {
  Parsed a = Parse({});
  Parsed b = Parse({});
  ASSERT_TRUE(a.result.options && b.result.options);
  // A drawn seed looks like any other number, so this flag is what tells it from one the user
  // chose.
  EXPECT_FALSE(a.result.options->seedGiven);
  EXPECT_NE(a.result.options->seed, b.result.options->seed);
  EXPECT_EQ(a.result.options->logLevel, engine::LogLevel::kInfo);
}

// Help is a success that still runs nothing: no options, code 0, and the text goes to std::cout,
// not std::cerr.
TEST_F(CommandLine, HelpNamesEachFlagsValuesOnce) {
  Parsed p = Parse({"--help"});
  EXPECT_FALSE(p.result.options);
  EXPECT_EQ(p.result.exitCode, 0);
  EXPECT_NE(p.out.find("--screenshot-every N DIR "), std::string::npos) << p.out;
  EXPECT_EQ(p.out.find(" x 2"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("--log-level LEVEL"), std::string::npos) << p.out;
  EXPECT_NE(p.out.find("-v,--verbose"), std::string::npos) << p.out;
}

// The screen's shape and a stand-in safe area: two whole numbers in range
// with their separator, or one line naming the flag.
TEST_F(CommandLine, ScreenSizeAndSafeAreaTakeTwoNumbersEach) {
  // The order matters: width before height, and the top inset before the bottom one.
  Parsed p = Parse({"--size", "1080x2400", "--safe-area", "130,60", "--phone"});
  ASSERT_TRUE(p.result.options) << p.err;
  EXPECT_EQ(p.result.options->width, 1080);
  EXPECT_EQ(p.result.options->height, 2400);
  EXPECT_FLOAT_EQ(p.result.options->safeTop, 130);
  EXPECT_FLOAT_EQ(p.result.options->safeBottom, 60);
  EXPECT_TRUE(p.result.options->phone);
  Parsed plain = Parse({});
  ASSERT_TRUE(plain.result.options);
  EXPECT_EQ(plain.result.options->width, 540);
  EXPECT_EQ(plain.result.options->height, 960);
  EXPECT_FALSE(plain.result.options->phone);

  // The value is split at the separator first and each half is then checked, so the error quotes
  // just the bad half. "1080x" leaves an empty second half, and "0x960" is read as 0 and 960, not
  // as a hexadecimal number, so it fails on the minimum of 16. 601 is one past the safe area's
  // limit.
  for (const auto& [args, expected] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--size", "1080"}, "--size: \"1080\" is not two numbers joined by 'x'"},
           {{"--size", "1080x"}, "--size: \"\" is not a whole number from 16 to 8192"},
           {{"--size", "0x960"}, "--size: \"0\" is not a whole number from 16"},
           {{"--size", "540x99999"}, "--size: \"99999\" is not a whole number"},
           {{"--size", "-540x960"}, "--size: \"-540\" is not a whole number"},
           {{"--safe-area", "130"}, "--safe-area: \"130\" is not two numbers joined by ','"},
           {{"--safe-area", "130,601"}, "--safe-area: \"601\" is not a whole number from 0 to 600"},
       }) {
    SCOPED_TRACE(args[1]);
    Parsed bad = Parse(args);
    EXPECT_FALSE(bad.result.options);
    EXPECT_EQ(bad.result.exitCode, 2);
    EXPECT_NE(bad.err.find(expected), std::string::npos) << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
  }
}

}  // namespace
