#pragma once
// The flags of the nimbora program and their checks. Everything a flag names
// is checked here, before a single frame runs: a run that would only fail at
// its end (a screenshot that cannot be written) is refused at the start.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/log.h"

namespace app {

struct CommandLine {
  bool headless = false;
  /// Frames to run; 0 runs until the window closes (headless needs a number).
  int frames = 0;
  /// The seed of the run: --seed, or one drawn from the system's entropy.
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string screenshot;
  int screenshotEvery = 0;
  std::string screenshotDir;
  /// Empty: the system's save folder.
  std::string dataDir;
  std::string configFile;
  /// The scene to open: "Splash" (then the game), "Main" (the game at once)
  /// or "Gallery" (development).
  std::string scene = "Splash";
  bool sceneGiven = false;
  /// Development: start a run as the home buttons would, "classic" or
  /// "challenge"; empty opens at home.
  std::string autostart;
  bool autostartGiven = false;
  bool bot = false;
  /// What the bot plays: "classic", "challenge" or "alternate".
  std::string botMode = "classic";
  /// How well the bot plays: "perfect", "prescient" ("human"), "weak", "typical" or "expert".
  std::string botSkill = "perfect";
  /// The human bot's limits: reaction time and thumb speed.
  int botReactionMs = 220;
  float botFingerSpeed = 1.5f;
  std::string reportFile;
  /// The lowest level of log line shown on the terminal.
  engine::LogLevel logLevel = engine::LogLevel::kInfo;
  /// Record every input event with its frame into this file.
  std::string recordFile;
  /// Play a recorded session back (headless; the recording's seed unless
  /// --seed is given, and its frames unless --frames is; its scene and
  /// autostart, which --scene and --autostart may only repeat).
  std::string replayFile;
  /// Every minute of game time, a line of frames, memory and frame cost here.
  std::string vitalsFile;
  /// The window in points or the headless surface in pixels (--size WxH).
  int width = 540;
  int height = 960;
  /// Development: a device's safe area in canvas units (--safe-area), and
  /// play as a phone would (a wide window is the phone held sideways).
  float safeTop = 0;
  float safeBottom = 0;
  bool phone = false;
  /// Write one line to this open file descriptor once the first frame is
  /// shown (-1: none), so a parent process can time the start-up.
  int readyFd = -1;
};

struct ParseResult {
  std::optional<CommandLine> options;
  /// Exit code when there is nothing to run (help shown or bad flags).
  int exitCode = 0;
};

/// Parses argv; prints help, or the error itself as one line naming the flag.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace app
