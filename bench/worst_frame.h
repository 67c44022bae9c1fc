#pragma once
// The worst frame a player meets on a big phone with one core: the game at
// 1080 x 1920, headless, the autoplay bot going through the state changes of
// a session (home, runs, game over, the continue offer, the shop, pause) for
// long enough that the level's tiles are made anew several times. Each
// session runs in a fresh process of this benchmark, so the art is made cold
// as in a real start; the process keeps the one core it was started on.
//
// A frame's cost is split into the engine's frame without drawing and the
// renderer's share, and the slowest frames are listed with what they did,
// to see which one-off work they carry.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bot/bot_mode.h"
#include "app/report/frame_cost_stats.h"
#include "bot_game.h"
#include "engine/clock.h"
#include "engine/render/renderer.h"
#include "game/main_controller.h"

namespace bench {

/// Notes the time the engine reaches it among the systems' drawing: one
/// placed just before the renderer and one just after time its share.
class RenderMark : public engine::EngineSystem {
 public:
  explicit RenderMark(engine::FrameClock& clock) : clock_(clock) {}
  void Render(engine::Engine&) override { seconds = clock_.NowSeconds(); }
  double seconds = 0;

 private:
  engine::FrameClock& clock_;
};

struct SessionFrame {
  double ms = 0;
  double renderMs = 0;
  int frame = 0;
  double startSeconds = 0;  // on the system's monotonic clock, to find the frame in a profile
  std::string what;
};

/// Plays `frames` frames of the bot in `mode` at 1080 x 1920 in this
/// process and prints the slowest ones; the last line is
/// "worst_frame_ms <worst> <median> <p99>". Returns the process's exit code.
inline int RunWorstFrameSession(app::BotMode mode, int frames) {
  using State = MainController::GameState;
  engine::SystemFrameClock clock;
  bench_support::BotGame game;
  app::BotOptions options;
  options.mode = mode;
  if (!game.Open("worst-frame", 1, options, 1080, 1920)) return 1;
  engine::Renderer& renderer = game.services->renderer();
  // The renderer stays a system of the engine (the game asks for it).
  RenderMark renderStart(clock), renderEnd(clock);
  game.engine->RemoveSystem(&renderer);
  game.engine->AddSystem(&renderStart);
  game.engine->AddSystem(&renderer);
  game.engine->AddSystem(&renderEnd);

  std::vector<SessionFrame> all;
  all.reserve(static_cast<size_t>(frames));
  std::vector<double> costs;
  costs.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames && !game.engine->app.quitRequested(); ++i) {
    const State before = MainController::gameState;
    const long long uploads = renderer.stats().textureUploads;
    const long long paints = renderer.stats().textRasterizations;
    const double start = clock.NowSeconds();
    game.Frame();
    const double ms = (clock.NowSeconds() - start) * 1000.0;
    SessionFrame f;
    f.ms = ms;
    f.renderMs = (renderEnd.seconds - renderStart.seconds) * 1000.0;
    f.frame = i;
    f.startSeconds = start;
    if (MainController::gameState != before) {
      f.what += std::string(MainController::StateName(before)) + " -> " +
                std::string(MainController::StateName(MainController::gameState)) + " ";
    }
    if (renderer.stats().textureUploads != uploads) {
      f.what += std::to_string(renderer.stats().textureUploads - uploads) + " uploads ";
    }
    if (renderer.stats().textRasterizations != paints) {
      f.what += std::to_string(renderer.stats().textRasterizations - paints) + " labels ";
    }
    costs.push_back(ms);
    all.push_back(std::move(f));
  }
  game.engine->RemoveSystem(&renderStart);
  game.engine->RemoveSystem(&renderEnd);

  std::vector<SessionFrame> slowest(all.begin() + (all.empty() ? 0 : 1), all.end());
  std::sort(slowest.begin(), slowest.end(),
            [](const SessionFrame& a, const SessionFrame& b) { return a.ms > b.ms; });
  if (slowest.size() > 8) slowest.resize(8);
  for (const SessionFrame& f : slowest) {
    std::printf("  frame %6d  %7.2f ms (drawing %6.2f ms)  at %.6f s  %s\n", f.frame, f.ms,
                f.renderMs, f.startSeconds, f.what.c_str());
  }
  // The first frame is the start-up's (timed as such): the worst is of those after it.
  const double worst = costs.size() < 2 ? 0 : *std::max_element(costs.begin() + 1, costs.end());
  std::vector<double> sorted = costs;
  const double median = app::Percentile(sorted, 50);
  const double p99 = app::Percentile(sorted, 99);
  std::printf("worst_frame_ms %.4f %.4f %.4f\n", worst, median, p99);
  std::fflush(stdout);
  return 0;
}

struct WorstFrame {
  bool ok = false;
  double worstMs = 0;
  double medianMs = 0;
  double p99Ms = 0;
  std::string listing;  // the session's slowest frames, as it printed them
};

/// Runs `self worst-frame <mode> <frames>` in a fresh process and reads its
/// figures.
inline WorstFrame RunWorstFrameChild(const std::filesystem::path& self, const std::string& mode,
                                     int frames) {
  WorstFrame result;
  int out[2];
  if (pipe(out) != 0) return result;
  const std::string count = std::to_string(frames);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    dup2(out[1], STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDERR_FILENO);
    execl(self.c_str(), self.c_str(), "worst-frame", mode.c_str(), count.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  ssize_t got;
  while (child > 0 && (got = read(out[0], buf, sizeof buf)) > 0) {
    text.append(buf, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return result;
  }
  const size_t at = text.rfind("worst_frame_ms ");
  if (at == std::string::npos) return result;
  if (std::sscanf(text.c_str() + at, "worst_frame_ms %lf %lf %lf", &result.worstMs,
                  &result.medianMs, &result.p99Ms) != 3) {
    return result;
  }
  // The frames it listed, without what the game itself said on the way.
  size_t line = 0;
  while (line < at) {
    const size_t newline = text.find('\n', line);
    const size_t end = newline == std::string::npos ? at : std::min(at, newline + 1);
    if (text.compare(line, 8, "  frame ") == 0) result.listing += text.substr(line, end - line);
    line = end;
  }
  result.ok = true;
  return result;
}

}  // namespace bench
