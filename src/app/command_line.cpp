#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

namespace app {

ParseResult ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  CLI::App cli{"Nimbora: guide the rocket up the sky and knock the obstacles aside.", "nimbora"};
  cli.add_flag("--headless", cl.headless,
               "Run without a window: draw into an off-screen surface, play no sound. "
               "Needs --frames.");
  cli.add_option("--frames", cl.frames,
                 "Stop after N frames (headless frames are 1/60 s of game time each).")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seed", cl.seed, "Seed of the random generator; a seed replays a run exactly.");
  cli.add_option("--screenshot", cl.screenshot, "Write the last frame to FILE as a PNG.")
      ->option_text("FILE");
  cli.add_option("--screenshot-every", "Write every Nth frame as DIR/frame_NNNNNN.png.")
      ->expected(2)
      ->type_name("N DIR")
      ->each([&cl](const std::string& value) {
        // CLI11 hands the two values over one by one: N first, then DIR.
        if (cl.screenshotEvery == 0) {
          int n = 0;
          auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
          if (ec != std::errc() || end != value.data() + value.size() || n <= 0) {
            throw CLI::ValidationError("--screenshot-every", "N must be a whole number above 0");
          }
          cl.screenshotEvery = n;
        } else {
          cl.screenshotDir = value;
        }
      });
  cli.add_option("--data-dir", cl.dataDir,
                 "Folder for the settings and the wallet sign-in (default: the system's save "
                 "folder for Nimbora).")
      ->option_text("DIR");
  cli.add_option("--config", cl.configFile,
                 "Deployment settings file (wallet address, advert and leaderboard ids, pages).")
      ->option_text("FILE");
  cli.add_option("--scene", cl.scene, "Scene to open: Main (the game, default) or Gallery.")
      ->check(CLI::IsMember({"Main", "Gallery"}))
      ->option_text("NAME");
  cli.add_option("--autostart", cl.autostart,
                 "Development: press the home frame's Play (classic) or Challenge (challenge) "
                 "button once the game has started.")
      ->check(CLI::IsMember({"classic", "challenge"}))
      ->option_text("MODE");
  cli.add_flag("--bot", cl.bot,
               "Let the autoplay bot play, through the same drags and button presses a "
               "player's finger makes.");
  cli.add_option("--bot-mode", cl.botMode,
                 "What the bot plays: classic (default), challenge, or alternate (a Classic "
                 "run after each challenge level).")
      ->check(CLI::IsMember({"classic", "challenge", "alternate"}))
      ->option_text("MODE");
  cli.add_option("--report", cl.reportFile,
                 "Write a JSON summary to FILE when the program ends: frames, game seconds, "
                 "runs started and ended, best score, final state, challenge level, frame cost.")
      ->option_text("FILE");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, cli.exit(e)};
  } catch (const std::exception& e) {
    std::cerr << "nimbora: " << e.what() << "\n";
    return {std::nullopt, 2};
  }
  cl.seedGiven = cli.count("--seed") > 0;
  if (!cl.autostart.empty() && cl.scene != "Main") {
    std::cerr << "nimbora: --autostart needs the Main scene\n";
    return {std::nullopt, 2};
  }
  if (cl.headless && cl.frames == 0) {
    std::cerr << "nimbora: --headless needs --frames N\n";
    return {std::nullopt, 2};
  }
  return {cl, 0};
}

}  // namespace app
