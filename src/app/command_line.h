#pragma once
// The flags of the nimbora program and their checks.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
  bool headless = false;
  /// Frames to run; 0 runs until the window closes (headless needs a number).
  int frames = 0;
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string screenshot;
  int screenshotEvery = 0;
  std::string screenshotDir;
  std::string dataDir;
  std::string configFile;
  /// The scene to open: "Main" (the game) or "Gallery" (development).
  std::string scene = "Main";
  /// Development: start a run as the home buttons would, "classic" or
  /// "challenge"; empty opens at home.
  std::string autostart;
  bool bot = false;
  /// What the bot plays: "classic", "challenge" or "alternate".
  std::string botMode = "classic";
  std::string reportFile;
};

struct ParseResult {
  std::optional<CommandLine> options;
  /// Exit code when there is nothing to run (help shown or bad flags).
  int exitCode = 0;
};

/// Parses argv; prints help or the error itself.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace app
