/*
 * Reads argv into a CommandLine, or ends with an exit code. Each option is first declared and
 * bound to a field or a local string; after the parse, the strings go through stricter readers for
 * numbers and pairs, and output paths are tested on disk. A value these helpers cannot take throws
 * Refusal, which becomes one line on stderr and exit code 2, as the parser's own errors do. Rules
 * that span several options are mostly checked last, once each value is known to be good on its
 * own.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <random>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/outside_text.h"

namespace app {
namespace {

namespace fs = std::filesystem;

/// A flag whose value cannot be used; what() is the one line shown.
class Refusal : public std::runtime_error {
 public:
  Refusal(const std::string& flag, const std::string& why)
      : std::runtime_error(flag + ": " + why) {}
};

/// Bytes of a bad value an error line quotes: a value can be as long as the
/// shell allows, and the line must stay one line a person can read.
constexpr size_t kQuotedBytes = 120;
/// The most an error line from the flag parser itself may take.
constexpr size_t kErrorLineBytes = 400;

/// `value` in quotes, escaped and cut for an error line.
std::string Quoted(const std::string& value) {
  return "\"" + engine::LogSafe(value, kQuotedBytes) + "\"";
}

/// Reads a whole number in [lo, hi] written as plain decimal digits (no sign,
/// no spaces): "-1" is refused rather than wrapped round to a huge seed.
template <typename T>
T ParseWhole(const std::string& flag, const std::string& text, T lo, T hi) {
  T value{};
  const char* end = text.data() + text.size();
  // from_chars takes a minus sign when T is signed, so this digit test is what refuses "-5" for an
  // int whatever the range. The cast is needed because isdigit is undefined for a negative char.
  bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // Overflow shows up in ec, not as a wrapped value: 4294967297 read as an int is refused, not
  // taken as 1.
  if (!digits || ec != std::errc() || stop != end || value < lo || value > hi) {
    throw Refusal(flag, Quoted(text) + " is not a whole number from " + std::to_string(lo) +
                            " to " + std::to_string(hi));
  }
  return value;
}

/// Reads a decimal number in [lo, hi]; NaN and infinities are refused (a
/// range check alone lets NaN through: it compares false with everything).
float ParseFinite(const std::string& flag, const std::string& text, double lo, double hi) {
  // strtod, not from_chars: the browser build's library has no floating
  // from_chars. The game never sets a locale, so "." is the decimal point.
  char* stop = nullptr;
  // strtod sets errno on a range error but does not clear it, so a stale ERANGE would refuse a
  // good number.
  errno = 0;
  const double value = std::strtod(text.c_str(), &stop);
  // strtod stops at the first character it cannot use, so "1.5x" is caught by stop falling short
  // of the end. It also skips leading spaces, which the last test refuses; that test is reached
  // only when text is not empty.
  const bool whole = !text.empty() && stop == text.c_str() + text.size() &&
                     !std::isspace(static_cast<unsigned char>(text.front()));
  if (!whole || errno == ERANGE || !std::isfinite(value) || value < lo || value > hi) {
    throw Refusal(flag, Quoted(text) + " is not a number from " + fmt::format("{}", lo) + " to " +
                            fmt::format("{}", hi));
  }
  return static_cast<float>(value);
}

/// A seed nobody chose: every launch starts a different run. The log names it
/// so the run can be replayed with --seed.
uint64_t EntropySeed() {
  std::random_device entropy;
  // Each draw gives 32 bits, so one fills the upper half and the other the lower. The cast has to
  // come before the shift, since shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

/// A file the run writes when it ends: its folder must exist and take files
/// now, so a long run is not wasted on a path that was wrong from the start.
void CheckWritableFile(const std::string& flag, const std::string& path) {
  if (path.empty()) throw Refusal(flag, "needs a file name");
  // With an error_code the filesystem calls report failure as false instead of throwing, so a path
  // that cannot be looked at falls through to the folder tests.
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw Refusal(flag, Quoted(path) + " is a folder, not a file");
  // A bare "out.json" has an empty parent path and means the current folder; for "logs/out.json"
  // the folder tested is "logs".
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    throw Refusal(flag, "the folder " + Quoted(folder.string()) + " does not exist");
  }
  if (::access(folder.c_str(), W_OK) != 0) {
    throw Refusal(flag, "the folder " + Quoted(folder.string()) + " cannot be written");
  }
  // A file that is not there yet passes on the strength of its folder; one that is there must
  // itself be writable. Nothing is opened here, so an existing file keeps its content if a later
  // flag is refused.
  if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) {
    throw Refusal(flag, Quoted(path) + " cannot be written");
  }
}

/// A folder the run creates or writes into.
void CheckFolder(const std::string& flag, const std::string& path, const std::string& ifEmpty) {
  if (path.empty()) throw Refusal(flag, ifEmpty);
  std::error_code ec;
  // A path that does not exist is accepted and is not created here; only something other than a
  // folder in its place is refused.
  if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
    throw Refusal(flag, Quoted(path) + " is a file, not a folder");
  }
}

/// "WxH" or "A,B": two whole numbers with one separator between them.
std::pair<int, int> ParsePair(const std::string& flag, const std::string& text, char separator,
                              int lo, int hi) {
  // Only the first separator splits the text. "540x960" gives 540 and 960, while "1x2x3" leaves
  // "2x3" for ParseWhole, which refuses it, as it does the empty half of "x960". Both halves share
  // one range.
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    throw Refusal(flag, Quoted(text) + " is not two numbers joined by '" + separator + "'");
  }
  return {ParseWhole<int>(flag, text.substr(0, at), lo, hi),
          ParseWhole<int>(flag, text.substr(at + 1), lo, hi)};
}

// Has no error case: the option's IsMember check lets through only the three names, and "info" is
// the one that falls to the last line.
engine::LogLevel ParseLogLevel(const std::string& name) {
  if (name == "debug") return engine::LogLevel::kDebug;
  if (name == "error") return engine::LogLevel::kError;
  return engine::LogLevel::kInfo;
}

}  // namespace

// A result with a CommandLine carries code 0 and means go on; one without it carries the code to
// exit with, 0 after help and 2 after a refusal.
ParseResult ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  // Values held as text here are read by the strict helpers after the parse, not by the library's
  // own conversion. logLevelText starts as "info" so that an absent flag gives kInfo.
  std::string framesText, seedText, readyFdText, fingerSpeedText, logLevelText = "info";
  std::string sizeText, safeAreaText;
  std::vector<std::string> every;
  bool verbose = false;

  CLI::App cli{"Nimbora: guide the rocket up the sky and knock the obstacles aside.", "nimbora"};
  // The options keep references to cl and the locals, which are filled during cli.parse below; a
  // field whose flag is absent keeps its default.
  cli.add_flag("--headless", cl.headless,
               "Run without a window: draw into an off-screen surface, play no sound. "
               "Needs --frames.");
  cli.add_option("--frames", framesText,
                 "Stop after N frames, 1 or more (headless frames are 1/60 s of game time each).")
      ->option_text("N");
  cli.add_option("--seed", seedText,
                 "Seed of the random generator, 0 to 18446744073709551615; a seed replays a run "
                 "exactly. Without it every launch draws a new seed and logs it.")
      ->option_text("N");
  cli.add_option("--screenshot", cl.screenshot, "Write the last frame to FILE as a PNG.")
      ->option_text("FILE");
  // expected(2) makes the parser demand both values, so a non-empty list holds N at index 0 and
  // DIR at index 1.
  cli.add_option("--screenshot-every", every, "Write every Nth frame as DIR/frame_NNNNNN.png.")
      ->expected(2)
      ->option_text("N DIR");
  cli.add_option("--data-dir", cl.dataDir,
                 "Folder for the settings and the wallet sign-in (default: the system's save "
                 "folder for Nimbora).")
      ->option_text("DIR");
  cli.add_option("--config", cl.configFile,
                 "Deployment settings file (wallet address, advert and leaderboard ids, pages).")
      ->option_text("FILE");
  // IsMember compares case and runs during the parse, so "main" ends in the ParseError handler and
  // later comparisons can rely on the exact spelling.
  cli.add_option("--scene", cl.scene,
                 "Scene to open: Splash (the splash, then the game; default), Main (the game "
                 "at once) or Gallery (every widget, for development).")
      ->check(CLI::IsMember({"Splash", "Main", "Gallery"}))
      ->option_text("NAME");
  cli.add_option("--autostart", cl.autostart,
                 "Development: press the home frame's Play (classic) or Challenge (challenge) "
                 "button once the game scene has started (after the splash).")
      ->check(CLI::IsMember({"classic", "challenge"}))
      ->option_text("MODE");
  cli.add_flag("--bot", cl.bot,
               "Let the autoplay bot play, through the same drags and button presses a "
               "player's finger makes.");
  cli.add_option("--bot-mode", cl.botMode,
                 "What the bot plays: classic (default), challenge, alternate (a Classic "
                 "run after each challenge level), shop (Classic, buying each character "
                 "once the balance covers it; with NIMBORA_BOT_WALLET_EMAIL, _PASSWORD and "
                 "_PIN set it also signs in to the wallet and exchanges 50 for stars once), "
                 "or continue (Classic, letting the rocket be hit now and then and watching "
                 "a video to continue the run).")
      ->check(CLI::IsMember({"classic", "challenge", "alternate", "shop", "continue"}))
      ->option_text("MODE");
  // The name is stored as typed: "human" is not turned into "prescient" here, so readers of
  // botSkill have to accept both.
  cli.add_option("--bot-skill", cl.botSkill,
                 "How well the bot plays: perfect (default: reads the physics, reacts at once), "
                 "prescient (sees only the picture and reacts late, but makes up its delay "
                 "exactly; \"human\" is its former name), or a person's limits: weak, typical "
                 "or expert (reaction times, misjudged motion, a thumb's speed, acceleration and "
                 "touch error, a few pieces watched at a time, re-grips, the HUD in the way).")
      ->check(CLI::IsMember({"perfect", "prescient", "human", "weak", "typical", "expert"}))
      ->option_text("SKILL");
  cli.add_option("--bot-reaction-ms", cl.botReactionMs,
                 "The prescient bot's mean reaction time in milliseconds (default 220).")
      ->check(CLI::Range(50, 1000))
      ->option_text("MS");
  cli.add_option("--bot-finger-speed", fingerSpeedText,
                 "The prescient bot's fastest finger travel in screen heights per second, 0.1 to "
                 "20 "
                 "(default 1.5).")
      ->option_text("SCREENS");
  cli.add_option("--report", cl.reportFile,
                 "Write a JSON summary to FILE when the program ends: frames, game seconds, "
                 "runs started and ended, best score, final state, challenge level, frame cost.")
      ->option_text("FILE");
  cli.add_option("--log-level", logLevelText,
                 "Lowest level of log line shown: debug, info (default) or error.")
      ->check(CLI::IsMember({"debug", "info", "error"}))
      ->option_text("LEVEL");
  cli.add_flag("-v,--verbose", verbose, "Show the debug log too (the same as --log-level debug).");

  cli.add_option("--record", cl.recordFile,
                 "Write every pointer, key, text and focus event with its frame number to FILE, "
                 "to play the session back with --replay.")
      ->option_text("FILE");
  cli.add_option("--replay", cl.replayFile,
                 "Play a session recorded with --record back into a headless run: same seed, "
                 "same frames, same input, so the run repeats exactly (always headless: window "
                 "frames follow the real clock). The game is idle once the recording runs out. "
                 "Runs as many frames as were recorded unless --frames says.")
      ->option_text("FILE");
  cli.add_option("--vitals", cl.vitalsFile,
                 "Every minute of game time, append a line to FILE: frames, game seconds, "
                 "resident memory, the minute's median and 99th-percentile frame cost, runs "
                 "started (for long soak runs).")
      ->option_text("FILE");
  cli.add_option("--ready-fd", readyFdText,
                 "Write \"ready\" and a line break to the open file descriptor FD once the "
                 "first frame is shown, then close it (for timing the start-up).")
      ->option_text("FD");
  cli.add_option("--size", sizeText,
                 "The window in points, or the headless surface in pixels, as WxH (default "
                 "540x960; 1080x2400 is a 20:9 phone).")
      ->option_text("WxH");
  cli.add_option("--safe-area", safeAreaText,
                 "Development: keep the HUD and menus this many canvas units clear of the top "
                 "and bottom edges, as a phone's notch and home indicator ask (e.g. 130,60).")
      ->option_text("TOP,BOTTOM");
  cli.add_flag("--phone", cl.phone,
               "Development: behave as on a phone: a window wider than tall is the phone held "
               "sideways, and the game pauses under a picture asking to turn it.");
  try {
    cli.parse(argc, argv);
    // count tells whether the flag was given, whatever its text, so an empty --size value is
    // refused instead of passing for the default.
    if (cli.count("--size")) {
      std::tie(cl.width, cl.height) = ParsePair("--size", sizeText, 'x', 16, 8192);
    }
    if (cli.count("--safe-area")) {
      auto [top, bottom] = ParsePair("--safe-area", safeAreaText, ',', 0, 600);
      cl.safeTop = static_cast<float>(top);
      cl.safeBottom = static_cast<float>(bottom);
    }
    if (cli.count("--frames")) {
      // The lower limit of 1 keeps 0 free to mean that no count was given, which the headless
      // check further down relies on.
      cl.frames = ParseWhole<int>("--frames", framesText, 1, INT_MAX);
    }
    if (cli.count("--bot-finger-speed")) {
      cl.botFingerSpeed = ParseFinite("--bot-finger-speed", fingerSpeedText, 0.1, 20.0);
    }
    if (cli.count("--ready-fd")) {
      cl.readyFd = ParseWhole<int>("--ready-fd", readyFdText, 0, INT_MAX);
    }
    // These record that a flag was typed, which the value alone cannot show: typing the default
    // scene looks the same as leaving --scene out.
    cl.seedGiven = cli.count("--seed") > 0;
    cl.sceneGiven = cli.count("--scene") > 0;
    cl.autostartGiven = cli.count("--autostart") > 0;
    cl.seed = cl.seedGiven ? ParseWhole<uint64_t>("--seed", seedText, 0,
                                                  std::numeric_limits<uint64_t>::max())
                           : EntropySeed();
    if (!every.empty()) {
      cl.screenshotEvery = ParseWhole<int>("--screenshot-every", every[0], 1, INT_MAX);
      cl.screenshotDir = every[1];
      CheckFolder("--screenshot-every", cl.screenshotDir, "needs a folder name after N");
    }
    if (cli.count("--screenshot")) CheckWritableFile("--screenshot", cl.screenshot);
    if (cli.count("--report")) CheckWritableFile("--report", cl.reportFile);
    if (cli.count("--record")) CheckWritableFile("--record", cl.recordFile);
    if (cli.count("--vitals")) CheckWritableFile("--vitals", cl.vitalsFile);
    if (cli.count("--config") && cl.configFile.empty()) {
      // An empty name would otherwise quietly mean the default settings.
      throw Refusal("--config",
                    "needs a file name (leave the flag out to use the default settings)");
    }
    if (cli.count("--data-dir")) {
      CheckFolder("--data-dir", cl.dataDir,
                  "needs a folder name (leave the flag out to use the system's save folder)");
    }
    // Refused even when both ask for debug. The test uses count because logLevelText holds "info"
    // even without the flag.
    if (verbose && cli.count("--log-level")) {
      throw Refusal("--verbose", "cannot go with --log-level (use one of them)");
    }
    cl.logLevel = verbose ? engine::LogLevel::kDebug : ParseLogLevel(logLevelText);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp is a ParseError by inheritance, so it has to be caught first or --help would be
    // reported as a mistake. cli.exit prints the help text and returns 0.
    return {std::nullopt, cli.exit(e)};
  } catch (const CLI::ParseError& e) {
    std::cerr << "nimbora: " << engine::LogSafe(e.what(), kErrorLineBytes)
              << " (nimbora --help lists the flags)\n";
    return {std::nullopt, 2};
  } catch (const Refusal& e) {
    std::cerr << "nimbora: " << e.what() << "\n";  // quotes its value escaped and cut
    return {std::nullopt, 2};
  } catch (const std::exception& e) {
    // Refusal is a runtime_error and so must be caught above this. Other library failures land
    // here, such as random_device finding no source.
    std::cerr << "nimbora: " << engine::LogSafe(e.what(), kErrorLineBytes) << "\n";
    return {std::nullopt, 2};
  }
  if (!cl.autostart.empty() && cl.scene == "Gallery") {
    std::cerr << "nimbora: --autostart needs the game (scene Splash or Main)\n";
    return {std::nullopt, 2};
  }
  // This has to come before the --headless check below: a replay turns headless on, and the check
  // then lets it pass without --frames because the recording sets the length.
  if (!cl.replayFile.empty()) {
    // Window frames follow the real clock, so only a headless run repeats.
    cl.headless = true;
    if (cl.bot) {
      std::cerr << "nimbora: --replay and --bot both drive the game: choose one\n";
      return {std::nullopt, 2};
    }
  }
  // --headless alone is refused; with --frames 600 it runs 10 seconds of game time (600 / 60), and
  // --replay alone passes.
  if (cl.headless && cl.frames == 0 && cl.replayFile.empty()) {
    std::cerr << "nimbora: --headless needs --frames N\n";
    return {std::nullopt, 2};
  }
  return {cl, 0};
}

}  // namespace app
