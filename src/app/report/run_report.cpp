/*
 * Tells from the game state after each frame when a run opens and closes, and keeps the totals for
 * the report. OnFrame opens a run on the first PLAYING frame and adds up its time; RunEnded closes
 * it, called from OnFrame or, for a completion, from the state-change handler. ToJson joins these
 * totals with figures read from the wallet, shop and advert code at the moment of the call, and
 * Write puts the text on disk.
 */
#include "app/report/run_report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "adverts/advert_counts.h"
#include "app/report/frame_cost_stats.h"
#include "engine/engine.h"
#include "framework/utils/cutils.h"
#include "game/vantorel_utils.h"
#include "screens/shop_frame.h"
#include "wallet/currency_controller.h"
#include "wallet/stars_bay_manager.h"
#include "wallet/tallyvo_shop_controller.h"

namespace app {

namespace {

/// States that close a run: its result is shown, or the game went elsewhere.
/// PAUSED keeps the run open (fatal hit waiting on the offer, the pause screen).
bool EndsRun(MainController::GameState s) {
  using S = MainController::GameState;
  return s == S::GAME_OVER || s == S::COMPLETED || s == S::START || s == S::LOADED ||
         s == S::SHOP || s == S::GUIDE;
}

}  // namespace

RunReport::RunReport(engine::Engine& engine) : engine_(engine) {
  // A completion is counted when it happens: the last level's result turns
  // straight into PAUSED within the same frame.
  stateChanged_ = MainController::onStateChanged.Connect([this](State to) {
    // RunEnded clears inRun_, so if the state is still COMPLETED when OnFrame looks, the run is
    // not counted a second time.
    if (inRun_ && to == State::COMPLETED) RunEnded(to);
  });
}

RunReport::~RunReport() = default;

void RunReport::OnFrame(double costSeconds) {
  ++frames_;
  frameCosts_.Add(costSeconds);

  const State now = MainController::gameState;
  if (now == State::PLAYING) {
    // Coming back to PLAYING from a pause finds inRun_ still set, so the same run goes on with its
    // seconds kept.
    if (!inRun_) {
      inRun_ = true;
      ++runsStarted_;
      runIsClassic_ = MainController::IsClassicMode();
      // Holds the seconds played so far in this run, not a moment in time.
      runStartGameSeconds_ = 0;
      frozenSeconds_ = 0;
    }
    // Game time spent playing: the break sequence and the offer do not count.
    runStartGameSeconds_ += engine_.time.deltaTime;
    // Real time is used because deltaTime stands still at scale 0. One moving frame resets the
    // sum: 4 s frozen, a moving frame, then 3 s frozen gives 3, under the limit of 5.
    frozenSeconds_ =
        engine_.time.timeScale == 0.0f ? frozenSeconds_ + engine_.time.unscaledDeltaTime : 0.0;
  } else if (inRun_ && EndsRun(now)) {
    RunEnded(now);
  }
}

void RunReport::MarkFrameStart() {
  lastFrameEnd_ = engine_.frameClock().NowSeconds();
}

void RunReport::OnFrameEnded() {
  const double now = engine_.frameClock().NowSeconds();
  // With no earlier mark lastFrameEnd_ is -1, and the first frame costs 0 instead of the whole
  // clock reading.
  const double cost = lastFrameEnd_ < 0 ? 0.0 : now - lastFrameEnd_;
  lastFrameEnd_ = now;
  OnFrame(cost);
}

void RunReport::RunEnded(State endedIn) {
  inRun_ = false;
  ++runsEnded_;
  if (endedIn == State::COMPLETED) ++challengesCompleted_;
  // Checked after the counts above, so a refused run still counts as ended, and as completed if it
  // was; only its survival time is left out.
  if (frozenSeconds_ >= kRefuseFrozenSeconds) {
    ++runsRefusedFrozen_;
    return;
  }
  if (runIsClassic_) classicSurvival_.push_back(runStartGameSeconds_);
}

// Includes an open run that is frozen now, without storing it, so the figure can drop by one if
// that run moves again.
int RunReport::runsRefusedFrozen() const {
  const bool frozenNow = inRun_ && frozenSeconds_ >= kRefuseFrozenSeconds;
  return runsRefusedFrozen_ + (frozenNow ? 1 : 0);
}

std::string RunReport::ToJson() const {
  const double medianMs = frameCosts_.Percentile(50.0) * 1000.0;
  const double p99Ms = frameCosts_.Percentile(99.0) * 1000.0;
  nlohmann::json j;
  j["frames"] = frames_;
  j["game_seconds"] = engine_.time.time;
  j["runs_started"] = runsStarted_;
  j["runs_ended"] = runsEnded_;
  j["challenges_completed"] = challengesCompleted_;
  j["best_score"] = Vantorel::Utils::GetBestScore();
  j["final_state"] = std::string(MainController::StateName(MainController::gameState));
  j["challenge_level"] = Vantorel::Utils::GetChallengeLevel();
  j["classic_survival_seconds"] = classicSurvival_;
  // A Classic run still going when the program ends, as far as it got.
  const bool frozenNow = inRun_ && frozenSeconds_ >= kRefuseFrozenSeconds;
  // 0 stands for no open run, a run that is not Classic, or one frozen past the limit.
  j["classic_run_in_progress_seconds"] =
      inRun_ && runIsClassic_ && !frozenNow ? runStartGameSeconds_ : 0.0;
  j["runs_refused_frozen"] = runsRefusedFrozen();
  j["player_type"] = CUtils::GetPlayerType();
  int owned = 0;
  for (int type = 0; type < static_cast<int>(ShopFrame::PRICES.size()); ++type) {
    if (CUtils::IsPlayerUnlock(type)) ++owned;
  }
  j["characters_owned"] = owned;
  j["balance"] = CurrencyController::GetBalance();
  j["wallet_exchanges_accepted"] = TallyvoShopController::acceptedTotal;
  j["stars_from_exchanges"] = StarsBayManager::starsCreditedTotal;
  const AdvertCounts& ads = AdvertCounts::Get();
  j["continue_offers"] = ads.continueOffers;
  j["continues_granted"] = ads.continuesGranted;
  j["adverts_primary"] = ads.primaryShown;
  j["adverts_secondary"] = ads.secondaryShown;
  j["adverts_banner"] = ads.bannerShown;
  j["frame_cost_median_ms"] = medianMs;
  j["frame_cost_p99_ms"] = p99Ms;
  // nlohmann's default object sorts its keys, so the output is alphabetical whatever the order of
  // the assignments above.
  return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path, std::string* error) const {
  const std::string temp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename; until then a report already at the
    // path stays untouched.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = "cannot create " + temp;
      return false;
    }
    out << ToJson();
    out.flush();
    // Buffered output may fail only when flushed, so the stream is tested after the flush.
    if (!out) {
      if (error) *error = "cannot write " + temp;
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path + ": " + ec.message();
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace app
