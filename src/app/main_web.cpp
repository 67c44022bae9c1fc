// The nimbora page: the browser's version of main. The page (web/index.html
// with web/pre.js) mounts the save folder from the browser's storage and
// fetches the deployment settings before this runs; main hands the frame
// loop to the browser, which calls one frame per display refresh, and the
// loop's first calls start the game a step each (the installed obstacles,
// the window and its drawing, the save, the frame's systems and the sound,
// the scenes): a phone's browser answers touches and paints between the
// steps instead of waiting for one long start.
//
// The page may pass `?seed=N` (repeatable runs, as the desktop's --seed).
// It reads what the game did through nimbora_report_json (the desktop's
// --report) and is told of the first drawn frame through Module.onFirstFrame.
#include <SDL.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "app/bot/touch_advice.h"
#include "app/page_lifecycle_web.h"
#include "app/page_text_box_web.h"
#include "app/report/run_report.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/outside_text.h"
#include "engine/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "game/main_controller.h"
#include "platform/config/deployment_settings_loader.h"
#include "scenes/main/main_scene_refs.h"
#include "scenes/scene_registry.h"
#include "scenes/services.h"
#include "scenes/splash/splash_scene.h"
#include "screens/classic_controller.h"

namespace {

constexpr const char* kSettingsPath = "/config/deployment.json";
constexpr const char* kSaveFolder = "/save";

// clang-format off
EM_JS(double, nimbora_page_seed, (), {
  var seed = new URLSearchParams(window.location.search).get("seed");
  var n = seed === null || seed === "" ? NaN : Number(seed);
  return Number.isInteger(n) && n >= 0 && n < 1e15 ? n : -1;
});
EM_JS(int, nimbora_page_width, (), { return window.innerWidth || 540; });
EM_JS(int, nimbora_page_height, (), { return window.innerHeight || 960; });
// Pages open in a new tab. A document the game wrote into its own files
// (file://, such as a legal PDF copied out) goes to the tab as a blob, since
// the browser cannot reach the page's virtual files by name.
EM_JS(int, nimbora_page_open_url, (const char* url), {
  var address = UTF8ToString(url);
  if (address.startsWith("https://")) {
    window.open(address, "_blank", "noopener");  // null with noopener, even when it opened
    return 1;
  }
  if (!address.startsWith("file://")) return 0;
  var path = decodeURIComponent(address.slice("file://".length));
  var bytes;
  try { bytes = FS.readFile(path); } catch (e) { return 0; }
  var type = path.endsWith(".pdf") ? "application/pdf" : "application/octet-stream";
  var blobUrl = URL.createObjectURL(new Blob([bytes], { type: type }));
  var tab = window.open(blobUrl, "_blank");
  setTimeout(function() { URL.revokeObjectURL(blobUrl); }, 60000);
  return tab ? 1 : 0;
});
// The phone's safe area (notch, rounded corners, home indicator) in CSS
// pixels, read from env(safe-area-inset-*) through a hidden probe; the page's
// viewport has viewport-fit=cover, so the canvas reaches under the cut-outs.
EM_JS(void, nimbora_page_safe_area, (float* out), {
  var probe = document.getElementById("nimbora-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "nimbora-safe-area";
    probe.style.cssText = "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
        "env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var sides = [style.paddingTop, style.paddingBottom, style.paddingLeft, style.paddingRight];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
  HEAPF32[(out >> 2) + 4] = window.innerWidth || 1;
  HEAPF32[(out >> 2) + 5] = window.innerHeight || 1;
});
EM_JS(void, nimbora_page_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });
EM_JS(void, nimbora_page_failed, (const char* message), {
  if (Module.onStartFailed) Module.onStartFailed(UTF8ToString(message));
});
// clang-format on

/// Everything the game keeps between the browser's frame calls.
struct WebGame {
  engine::Engine engine;
  /// The services' options, filled in by the start's steps.
  scenes::GameServicesOptions options;
  /// Start steps done so far (see StartStep).
  int started = 0;
  std::unique_ptr<scenes::GameServices> services;
  std::unique_ptr<app::RunReport> report;
  std::string reportJson;
  std::string adviceJson;
  app::TouchCoach coach;
  std::unique_ptr<app::PageTextBox> textBox;
  int frames = 0;

  explicit WebGame(const engine::EngineOptions& options) : engine(options) {}
};

WebGame* game = nullptr;

/// The safe area in canvas units: the page's CSS pixels over the CSS pixels
/// one canvas unit takes (the canvas fills the page's width, or its height
/// when the page is wider than 9:16).
void UpdateSafeArea(engine::ScreenArea& screen) {
  float page[6] = {};
  nimbora_page_safe_area(page);
  const float cssPerUnit =
      std::min(page[4] / engine::kCanvasWidth, page[5] / engine::kCanvasHeight);
  if (cssPerUnit <= 0) return;
  screen.safeArea = {page[0] / cssPerUnit, page[1] / cssPerUnit, page[2] / cssPerUnit,
                     page[3] / cssPerUnit};
}

int Fail(const std::string& message);

/// One step of the start per frame call; returns whether the game runs.
bool StartStep() {
  std::string error;
  switch (game->started++) {
    case 0: {
      // The installed obstacles, read and checked before anything else.
      game->options.obstacles = scenes::ReadInstalledObstacles(game->engine.resources, error);
      if (!game->options.obstacles) Fail(error);
      return false;
    }
    case 1: {
      scenes::GameServicesOptions& so = game->options;
      so.headless = false;
      so.dataDir = kSaveFolder;
      so.width = nimbora_page_width();
      so.height = nimbora_page_height();
      // A phone's browser: sideways is the phone turned, not a window to
      // letterbox; the canvas grows to a tall screen and keeps to its safe area.
      game->engine.screen.portraitDevice = true;
      UpdateSafeArea(game->engine.screen);
      game->services = scenes::GameServices::BeginCreate(game->engine, so, &error);
      if (!game->services) Fail(error);
      return false;
    }
    case 2:
    case 3: {
      // The save, then the frame's systems and the sound.
      bool failed = false;
      game->services->MakeNextPart(game->options, failed, &error);
      if (failed) Fail(error);
      return false;
    }
    default: {
      game->engine.app.SetUrlOpener([](const std::string& url) {
        if (nimbora_page_open_url(url.c_str())) return true;
        engine::Log::Error("the browser could not open {}", engine::LogSafe(url));
        return false;
      });
      game->textBox = std::make_unique<app::PageTextBox>(game->services->input());
      app::WatchPageLifecycle(game->services->input());
      scenes::RegisterGameScenes(game->engine, *game->services);
      game->engine.scenes.LoadScene(scenes::kSplashSceneName);  // then the game, as on the desktop
      game->report = std::make_unique<app::RunReport>(game->engine);
      return true;
    }
  }
}

void Frame() {
  if (!game->report && !StartStep()) return;  // still starting
  // The insets change with the phone's orientation: looked at twice a second.
  if (game->frames % 30 == 0) UpdateSafeArea(game->engine.screen);
  double start = game->engine.frameClock().NowSeconds();
  game->engine.RunFrameFromClock();
  game->report->OnFrame(game->engine.frameClock().NowSeconds() - start);
  if (game->textBox) game->textBox->AfterFrame();
  if (game->frames++ == 0) nimbora_page_first_frame();
}

int Fail(const std::string& message) {
  emscripten_cancel_main_loop();
  engine::Log::Error("{}", message);
  nimbora_page_failed(message.c_str());
  return 1;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* nimbora_report_json() {
  if (!game || !game->report) return "{}";
  game->reportJson = game->report->ToJson();
  return game->reportJson.c_str();
}

/// What a finger should do next in a Classic run, and the run's score, for
/// the page's tests: {"kind": 0 wait, 1 tap, 2 press, 3 drag, "x", "y" as
/// fractions of the canvas, "score": -1 with no Classic run on screen}. The
/// test's touches then go through the browser like a player's.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nimbora_touch_advice() {
  if (!game || !game->services) return "{}";
  const app::TouchAdvice advice = game->coach.Advise(game->services->input());
  int score = -1;
  const scenes::MainSceneRefs* refs = scenes::CurrentMainSceneRefs();
  if (refs && refs->controller && refs->controller->classicController) {
    score = refs->controller->classicController->Score();
  }
  game->adviceJson = fmt::format(R"({{"kind":{},"x":{},"y":{},"score":{}}})",
                                 static_cast<int>(advice.kind), advice.at.x, advice.at.y, score);
  return game->adviceJson.c_str();
}

namespace {

/// The first object named `name` at or below `from`, depth first.
engine::GameObject* FindBelow(engine::GameObject& from, std::string_view name) {
  if (from.name() == name) return &from;
  for (engine::Transform* child : from.transform().children()) {
    if (engine::GameObject* found = FindBelow(child->gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace

/// Where an object of the scene on screen is, for the page's tests to touch
/// it as a finger would: `path` names it, "LoginPanel/Email" the first Email
/// below the first LoginPanel. {"found", "active", "x", "y" its centre and
/// "w", "h" its size, in page points}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nimbora_object_on_screen(const char* path) {
  static std::string json;
  json = R"({"found":false})";
  engine::Scene* scene = game ? game->engine.scenes.activeScene() : nullptr;
  if (!scene || !game->services) return json.c_str();
  engine::GameObject* object = nullptr;
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view name = rest.substr(0, slash);
    object = object ? FindBelow(*object, name) : scene->Find(name);
    if (!object) return json.c_str();
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return json.c_str();
  const engine::Viewport view = game->services->renderer().inputViewport();
  const engine::Rect c = rect->WorldRect();
  const engine::Vec2 centre = view.CanvasToScreen(c.center());
  json = fmt::format(R"({{"found":true,"active":{},"x":{},"y":{},"w":{},"h":{}}})",
                     object->activeInHierarchy(), centre.x, centre.y, c.width * view.scale,
                     c.height * view.scale);
  return json.c_str();
}

/// The scene on screen ("Splash", "Main"), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nimbora_scene_name() {
  engine::Scene* scene = game ? game->engine.scenes.activeScene() : nullptr;
  return scene ? scene->name().c_str() : "";
}

int main() {
  platform::DeploymentSettings deployment;
  std::string error;
  if (!platform::LoadDeploymentSettings(kSettingsPath, deployment, error)) return Fail(error);

  double pageSeed = nimbora_page_seed();
  engine::EngineOptions eo;
  eo.seed = pageSeed >= 0 ? static_cast<uint64_t>(pageSeed) : std::random_device{}();
  eo.dataPath = kSaveFolder;
  eo.headless = false;
  game = new WebGame(eo);  // lives as long as the page
  game->options.deployment = std::move(deployment);
  game->engine.time.targetFrameRate = 60;
  engine::Log::SetConsoleLevel(engine::LogLevel::kInfo);  // as the desktop's default
  engine::Log::Info("Nimbora starting in the browser with seed {} ({}), data in {}", eo.seed,
                    pageSeed >= 0 ? "from ?seed=" : "drawn at start; ?seed= replays this run",
                    kSaveFolder);

  // 0 frames per second: one frame per display refresh (requestAnimationFrame),
  // which the browser pauses while the tab is hidden. The loop is set up
  // before the window's renderer, whose vsync setting tunes it; its first
  // calls start the game (StartStep), and the page and the game live on.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
