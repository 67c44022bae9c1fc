// Crash trials for the two stores that keep a player's data: a child process
// writes numbered values through the settings store and the credential store
// and tells the parent, through a pipe, each value whose write has returned;
// the parent kills it with SIGKILL at a random moment, reopens both files and
// checks that every value it was told of is there and intact, and that the
// credential file still holds a pair written together.
//
//   crash-trials --trials 1000 --dir out/crash-trials
//
// Prints the trials, the values checked and the losses; exits 1 on any loss
// or damaged file.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "platform/credentials/credential_store.h"
#include "platform/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;

/// What the child tells the parent; small enough to be written to a pipe in
/// one piece.
struct Report {
  enum Kind : int32_t { kOpened, kSetting, kCredential };
  int32_t kind;
  int32_t trial;
  int32_t number;
};

/// A child never writes more than this many values before it is killed.
constexpr int kMaxNumbersPerTrial = 1000000;
constexpr const char* kCounter = "trial_counter";
constexpr const char* kCheck = "trial_check";

std::string SettingKey(int trial, int number) {
  return "trial-" + std::to_string(trial) + "-" + std::to_string(number);
}
int SettingValue(int trial, int number) {
  return trial * 7919 + number;
}
/// The credential pair: a counter and a text derived from it, written in one
/// call, so a file holding one without the other was torn.
std::string CounterText(int trial, int number) {
  return std::to_string(trial) + ":" + std::to_string(number);
}
std::string CheckText(const std::string& counter) {
  return "check-" + counter + "-" + std::to_string(std::hash<std::string>{}(counter) % 100000);
}

void Tell(int fd, Report report) {
  // A report is only sent after the store's call returned.
  if (::write(fd, &report, sizeof report) != sizeof report) ::_exit(3);
}

[[noreturn]] void Child(const fs::path& dir, int trial, int fd) {
  auto settings = platform::SettingsStore::Open((dir / "settings.db").string());
  platform::CredentialStore credentials(dir / "credential");
  Tell(fd, {Report::kOpened, trial, 0});
  for (int n = 0; n < kMaxNumbersPerTrial; ++n) {
    settings->SetInt(SettingKey(trial, n), SettingValue(trial, n));
    Tell(fd, {Report::kSetting, trial, n});
    // The game's save points fold the log into the file on a thread of
    // their own: kills land in the middle of those too.
    if (n % 16 == 15) settings->Save();
    if (n % 4 == 0) {
      const std::string counter = CounterText(trial, n);
      if (credentials.Set({{kCounter, counter}, {kCheck, CheckText(counter)}})) {
        Tell(fd, {Report::kCredential, trial, n});
      }
    }
  }
  ::_exit(0);
}

struct Totals {
  int trials = 0;
  int killedWhileOpening = 0;
  long settingsChecked = 0;
  long credentialsReported = 0;
  long lost = 0;
  int damaged = 0;
};

/// Reads every report of the killed child.
std::vector<Report> Collect(int fd) {
  std::vector<Report> reports;
  Report r{};
  while (true) {
    ssize_t got = ::read(fd, &r, sizeof r);
    if (got == sizeof r) {
      reports.push_back(r);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // end of the pipe (a torn last report cannot happen below PIPE_BUF)
    }
  }
  return reports;
}

/// Every setting reported in any trial so far, and the last credential pair.
struct Written {
  std::unordered_map<std::string, int> settings;
  std::string lastCounter;
  int lastTrial = -1;
  int lastNumber = -1;
};

void Check(const fs::path& dir, const Written& written, Totals& totals, int trial) {
  auto settings = platform::SettingsStore::Open((dir / "settings.db").string());
  if (settings->backing() != platform::SettingsStore::Backing::kFile ||
      !settings->corruptFileMovedTo().empty()) {
    ++totals.damaged;
    std::cerr << "crash-trials: trial " << trial << ": the settings file did not reopen ("
              << (settings->corruptFileMovedTo().empty() ? "kept in memory"
                                                         : "moved aside as damaged")
              << ")\n";
  }
  for (const auto& [key, value] : written.settings) {
    ++totals.settingsChecked;
    if (!settings->HasKey(key) || settings->GetInt(key, -1) != value) {
      if (++totals.lost <= 10) {
        std::cerr << "crash-trials: trial " << trial << ": lost " << key << " = " << value << "\n";
      }
    }
  }
  if (written.lastTrial < 0) return;
  platform::CredentialStore credentials(dir / "credential");
  const std::string counter = credentials.GetString(kCounter, "");
  const std::string check = credentials.GetString(kCheck, "");
  if (check != CheckText(counter)) {
    ++totals.damaged;
    std::cerr << "crash-trials: trial " << trial << ": the credential pair is torn (" << counter
              << ")\n";
    return;
  }
  // The stored pair is the last one reported or one written after it whose
  // report the kill cut off.
  const auto colon = counter.find(':');
  const int storedTrial = colon == std::string::npos ? -1 : std::stoi(counter.substr(0, colon));
  const int storedNumber = colon == std::string::npos ? -1 : std::stoi(counter.substr(colon + 1));
  if (storedTrial < written.lastTrial ||
      (storedTrial == written.lastTrial && storedNumber < written.lastNumber)) {
    ++totals.lost;
    std::cerr << "crash-trials: trial " << trial << ": credential " << written.lastCounter
              << " was reported written but the file holds " << counter << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 100;
  uint64_t seed = 1;
  int maxKillMs = 40;
  std::string dirText = "out/crash-trials";
  CLI::App cli{
      "Kills a writing child at random moments and checks that nothing reported written "
      "is lost.",
      "crash-trials"};
  cli.add_option("--trials", trials, "Number of kills.")->check(CLI::Range(1, 1000000));
  cli.add_option("--seed", seed, "Seed of the kill moments.");
  cli.add_option("--max-kill-ms", maxKillMs, "Latest kill after the child starts, in ms.")
      ->check(CLI::Range(1, 10000));
  cli.add_option("--dir", dirText, "Folder for the files (emptied first).");
  CLI11_PARSE(cli, argc, argv);

  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  const fs::path dir = dirText;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "crash-trials: cannot create " << dir << ": " << ec.message() << "\n";
    return 2;
  }

  engine::Random random(seed);
  Written written;
  Totals totals;
  for (int trial = 0; trial < trials; ++trial) {
    int fds[2];
    if (::pipe(fds) != 0) {
      std::perror("crash-trials: pipe");
      return 2;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("crash-trials: fork");
      return 2;
    }
    if (pid == 0) {
      ::close(fds[0]);
      Child(dir, trial, fds[1]);
    }
    ::close(fds[1]);
    const int waitUs = random.Range(0, maxKillMs * 1000);
    std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::vector<Report> reports = Collect(fds[0]);
    ::close(fds[0]);
    if (!WIFSIGNALED(status)) {
      std::cerr << "crash-trials: trial " << trial << ": the child ended by itself (status "
                << status << ")\n";
      ++totals.damaged;
    }

    bool opened = false;
    for (const Report& r : reports) {
      if (r.kind == Report::kOpened) opened = true;
      if (r.kind == Report::kSetting) {
        written.settings[SettingKey(r.trial, r.number)] = SettingValue(r.trial, r.number);
      }
      if (r.kind == Report::kCredential) {
        written.lastTrial = r.trial;
        written.lastNumber = r.number;
        written.lastCounter = CounterText(r.trial, r.number);
        ++totals.credentialsReported;
      }
    }
    if (!opened) ++totals.killedWhileOpening;
    ++totals.trials;
    Check(dir, written, totals, trial);
  }

  std::cout << "crash-trials: " << totals.trials << " kills (" << totals.killedWhileOpening
            << " while the stores were opening), " << written.settings.size() << " settings and "
            << totals.credentialsReported << " credential pairs reported written, "
            << totals.settingsChecked << " settings checked after the kills: " << totals.lost
            << " lost, " << totals.damaged << " damaged\n";
  return totals.lost == 0 && totals.damaged == 0 ? 0 : 1;
}
