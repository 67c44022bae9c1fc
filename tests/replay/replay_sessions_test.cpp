// Recorded sessions played back by the real program: each checked-in session
// ends with exactly its checked-in report, and a session the bot plays replays
// into the very same input. When a change to the game legitimately changes a
// session's run, scripts/record-replays records the sessions and reports anew.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/test_support.h"
#include "replay/program_run.h"

namespace {

using replay_test::Outcome;
using replay_test::ProgramRun;
using testing_support::ReadBytes;
using testing_support::TempDir;

const std::string kSessions = std::string(NIMBORA_SOURCE_DIR) + "/tests/replay/sessions/";

/// Runs the game headless against services that never answer, with a fresh
/// data folder in `dir`.
ProgramRun Nimbora(const TempDir& dir, const std::string& flags) {
  return replay_test::RunNimbora("--scene Main --config '" + kSessions +
                                 "offline.json' --data-dir '" + dir.File("data") + "' " + flags);
}

class RecordedSession : public testing::TestWithParam<const char*> {};

TEST_P(RecordedSession, ReplaysToItsReport) {
  const std::string name = GetParam();
  const nlohmann::json expected = Outcome(kSessions + name + ".report.json");
  ASSERT_TRUE(expected.contains("frames")) << "no report for " << name;
  TempDir dir("replay-" + name);
  // More frames than were recorded where the report says so: the game then
  // runs on idle.
  const ProgramRun run = Nimbora(dir, "--replay '" + kSessions + name + ".rec' --frames " +
                                          std::to_string(expected["frames"].get<int>()) +
                                          " --report '" + dir.File("report.json") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Outcome(dir.File("report.json")), expected)
      << "the session played differently; if the game changed on purpose, run "
         "scripts/record-replays";
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedSession,
                         testing::Values("classic-run", "challenge-level", "pause-resume"));

TEST(RecordedSession, ThePauseStopsGameTimeAndTheRunGoesOn) {
  // Guards the session itself: if the pause button moved, the tap would miss
  // and the session would no longer show a pause.
  const nlohmann::json report = Outcome(kSessions + "pause-resume.report.json");
  const double frameSeconds = report["frames"].get<double>() / 60.0;
  EXPECT_LT(report["game_seconds"].get<double>(), frameSeconds - 1.5);
  EXPECT_EQ(report["final_state"], "PLAYING");
  EXPECT_GT(report["classic_run_in_progress_seconds"].get<double>(), 10.0);
}

TEST(RecordedSession, ABotSessionReplaysIntoTheSameInputAndReport) {
  // The human skill draws from a stream of its own: were it drawing from the
  // game's, the replay (which has no bot) would run a draw behind, and part
  // from the recorded run within 50 s.
  struct Case {
    std::string skill;
    int frames;
  };
  for (const Case& c : {Case{"perfect", 400}, Case{"human", 3000}}) {
    const std::string& skill = c.skill;
    SCOPED_TRACE(skill);
    TempDir played("replay-bot-" + skill), replayed("again-" + skill);
    const std::string first = played.File("bot.rec"), second = replayed.File("again.rec");
    ProgramRun run = Nimbora(played, "--bot --bot-skill " + skill + " --seed 5 --frames " +
                                         std::to_string(c.frames) + " --record '" + first +
                                         "' --report '" + played.File("report.json") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Nimbora(replayed, "--replay '" + first + "' --record '" + second + "' --report '" +
                                replayed.File("report.json") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string a = ReadBytes(first), b = ReadBytes(second);
    EXPECT_GT(a.size(), 1000u) << "the bot made almost no input:\n" << a;
    EXPECT_EQ(a, b);
    const nlohmann::json report = Outcome(played.File("report.json"));
    EXPECT_GE(report["runs_started"].get<int>(), 1);
    EXPECT_EQ(Outcome(replayed.File("report.json")), report);
  }
}

TEST(RecordedSession, TheSceneAndTheAutostartComeFromTheRecording) {
  // A session that opened on the game scene and started a run from its home
  // button, with no input at all: the replay, given neither flag, must do the
  // same.
  TempDir dir("replay-autostart");
  const std::string config = "--config '" + kSessions + "offline.json' --data-dir '";
  ProgramRun run =
      replay_test::RunNimbora(config + dir.File("live") +
                              "' --scene Main --autostart classic --seed 8 --frames "
                              "240 --record '" +
                              dir.File("live.rec") + "' --report '" + dir.File("live.json") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  run = replay_test::RunNimbora(config + dir.File("again") + "' --replay '" + dir.File("live.rec") +
                                "' --report '" + dir.File("again.json") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json live = Outcome(dir.File("live.json"));
  EXPECT_EQ(live["runs_started"], 1);
  EXPECT_EQ(Outcome(dir.File("again.json")), live);
}

TEST(RecordedSession, ARecordingIsTheOwnersAloneEvenOverAnOpenFile) {
  TempDir dir("replay-mode");
  const std::string path = dir.File("session.rec");
  testing_support::WriteBytes(path, "an older file anyone could read\n");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  const ProgramRun run = Nimbora(dir, "--frames 2 --record '" + path + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadBytes(path).rfind("nimbora-input-recording 2\n", 0), 0u);
}

TEST(RecordedSession, BadReplaysAreRefusedBeforeTheFirstFrame) {
  TempDir dir("replay-refused");
  // A good header for the sessions' settings, taken from a checked-in session.
  const std::string session = ReadBytes(kSessions + "classic-run.rec");
  size_t headerEnd = 0;
  for (int line = 0; line < 8; ++line) headerEnd = session.find('\n', headerEnd) + 1;
  const std::string header = session.substr(0, headerEnd);
  auto write = [&](const std::string& name, const std::string& text) {
    testing_support::WriteBytes(dir.File(name), text);
    return "--replay '" + dir.File(name) + "'";
  };
  std::string otherBuild = header;
  otherBuild.replace(otherBuild.find("build "),
                     otherBuild.find('\n', otherBuild.find("build ")) - otherBuild.find("build "),
                     "build 0.0.9");
  std::string otherSettings = header;
  otherSettings.replace(otherSettings.find("settings ") + 9, 16, "0000000000000000");
  struct Case {
    std::string flags;
    std::string message;
    // The flags name the scene themselves.
    bool ownScene = false;
  };
  const Case cases[] = {
      {write("damaged.rec", header + "4 tap 1 2\n"),
       "nimbora: input recording " + dir.File("damaged.rec") + " line 9: unknown event \"tap\""},
      {"--replay '" + dir.File("missing.rec") + "'",
       "nimbora: cannot open the input recording " + dir.File("missing.rec")},
      {write("cut.rec", header), "has no end line"},
      {write("old.rec", "nimbora-input-recording 1\nseed 1\nwall-clock 0\nscreen 540 960\n"),
       "line 1: format 1 is not supported (this game plays format 2): record the session again"},
      {write("other-build.rec", otherBuild + "9 end\n"),
       "line 2: recorded by build 0.0.9, and this is build "},
      {write("other-settings.rec", otherSettings + "9 end\n"),
       "was made with other deployment settings than "},
      {write("scene.rec", header + "9 end\n") + " --scene Splash",
       "was made with --scene Main and autostart none: leave the flags out or give the same", true},
      {write("autostart.rec", header + "9 end\n") + " --autostart classic",
       "was made with --scene Main and autostart none"},
      {"--replay /dev/zero", "nimbora: input recording /dev/zero is larger than "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const ProgramRun run = c.ownScene ? replay_test::RunNimbora("--config '" + kSessions +
                                                                "offline.json' --data-dir '" +
                                                                dir.File("data") + "' " + c.flags)
                                      : Nimbora(dir, c.flags);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // One line, and nothing else said.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
  }
}

}  // namespace
