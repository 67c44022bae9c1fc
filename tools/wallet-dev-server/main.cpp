// wallet-dev-server: the local services (the rewards wallet, the ad networks,
// game services, analytics) for development and tests. Listens on 127.0.0.1
// only. Demo account values come from flags or, better (they stay out of the
// process list), from the environment.
#include <pthread.h>
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <thread>

#include "wallet_server.h"

namespace {

// --ads-<network>-fill, -fill-percent, -latency-ms, -failure and -video-seconds for
// one network.
void AddAdNetworkOptions(CLI::App& app, const std::string& network,
                         walletdev::AdNetworkSettings& settings, std::string& failure) {
  // The options added here keep references to `settings` and `failure` and write to them during
  // the parse, so both must outlive it.
  const std::string prefix = "--ads-" + network + "-";
  app.add_option(prefix + "fill", settings.fill,
                 "Whether the " + network + " ad network fills rewarded requests")
      ->capture_default_str();
  app.add_option(prefix + "fill-percent", settings.fillPercent,
                 "Share of rewarded requests the " + network + " ad network fills")
      ->check(CLI::Range(0, 100))
      ->capture_default_str();
  app.add_option(prefix + "latency-ms", settings.latencyMs,
                 "Milliseconds the " + network + " ad network takes to answer")
      ->check(CLI::Range(0, 60000))
      ->capture_default_str();
  // Bound as text and turned into an AdFailure by main once parsing is done.
  app.add_option(prefix + "failure", failure,
                 "How the " + network +
                     " ad network fails: none, error, bad-json, not-png, huge-picture, silent")
      ->check([](const std::string& v) {
        // A CLI11 check accepts a value by returning an empty string; other text becomes the error
        // message. Because unknown names stop here, main can dereference the parsed result.
        return walletdev::ParseAdFailure(v) ? std::string() : "unknown failure " + v;
      })
      ->capture_default_str();
  app.add_option(prefix + "video-seconds", settings.videoSeconds,
                 "Length of the " + network + " ad network's rewarded videos")
      ->check(CLI::Range(1.0, 120.0))
      ->capture_default_str();
}

}  // namespace

// Reads the options, blocks the stop signals, builds the server, prepares the demo account, then
// binds and serves until a signal arrives. Returns 0 after a normal end, 1 when the server cannot
// start or fails, and 2 for unusable demo values; a failed parse returns CLI11's own code.
int main(int argc, char** argv) {
  CLI::App app{"Local HTTPS wallet service for Nimbora development (loopback only)"};
  int port = 8443;
  std::string db = "wallet-dev.db", cert, key;
  std::string demoEmail, demoPassword, demoPin;
  long long demoBalance = 1000;
  int iterations = walletdev::kDefaultPbkdf2Iterations;
  std::vector<std::string> appIds = {"games.brackenfold.nimbora"};
  app.add_option("--port", port, "Port on 127.0.0.1")->capture_default_str();
  app.add_option("--db", db, "SQLite file with accounts and balances")->capture_default_str();
  app.add_option("--cert", cert, "Server certificate (PEM)")->required();
  app.add_option("--key", key, "Server private key (PEM)")->required();
  // CLI11 reads the environment variable only when the flag is absent, so a flag wins over it.
  app.add_option("--demo-email", demoEmail, "Demo account e-mail")
      ->envname("WALLET_DEV_DEMO_EMAIL");
  app.add_option("--demo-password", demoPassword,
                 "Demo account password (prefer the environment variable)")
      ->envname("WALLET_DEV_DEMO_PASSWORD");
  app.add_option("--demo-pin", demoPin, "Demo account wallet PIN, up to four digits")
      ->envname("WALLET_DEV_DEMO_PIN");
  app.add_option("--demo-balance", demoBalance, "Demo account balance when it is created")
      ->envname("WALLET_DEV_DEMO_BALANCE")
      ->capture_default_str();
  app.add_option("--pbkdf2-iterations", iterations, "PBKDF2 rounds for new password hashes")
      ->check(CLI::Range(100000, 10000000))
      ->capture_default_str();
  // Values given on the command line replace the default list, they are not added to it.
  app.add_option("--app-bundle-id", appIds, "Applications allowed to take payments")
      ->capture_default_str();
  std::string webRoot;
  app.add_option("--web-root", webRoot, "Folder of the browser build, served at /play/");
  std::string origin;
  app.add_option("--origin", origin,
                 "https://host[:port] of this server as clients reach it, for addresses in "
                 "replies (default: https://127.0.0.1 and --port)")
      ->check([](const std::string& v) {
        const std::string scheme = "https://";
        const bool ok = v.size() > scheme.size() && v.compare(0, scheme.size(), scheme) == 0 &&
                        v.find_first_of("/?#@ \t\r\n", scheme.size()) == std::string::npos;
        return ok ? std::string() : "an origin is https://host[:port], nothing more";
      });
  walletdev::AttemptLimitsOptions limits;
  app.add_option("--pin-max-failures", limits.pinMaxFailures,
                 "Wrong PINs in a row that lock an account's PIN")
      ->check(CLI::Range(1, 100))
      ->capture_default_str();
  app.add_option("--pin-lock-seconds", limits.pinLockSeconds, "How long a locked PIN stays locked")
      ->check(CLI::Range(1, 7 * 24 * 3600))
      ->capture_default_str();
  // Like real networks, neither fills every request at once, so a long run
  // sees every rewarded source of the continue offer, the house banner too.
  walletdev::AdsModuleOptions ads;
  // These must be set before the options are added: capture_default_str copies the value of that
  // moment into the help text.
  ads.primary.fillPercent = 60;
  ads.secondary.fillPercent = 70;
  ads.primary.latencyMs = ads.secondary.latencyMs = 300;
  std::string primaryFailure = "none", secondaryFailure = "none";
  AddAdNetworkOptions(app, walletdev::AdsModule::kPrimary, ads.primary, primaryFailure);
  AddAdNetworkOptions(app, walletdev::AdsModule::kSecondary, ads.secondary, secondaryFailure);
  walletdev::GameServicesOptions gameServices;
  app.add_option("--leaderboard-id", gameServices.leaderboardIds,
                 "Leaderboards of the game services that take scores")
      ->capture_default_str();
  // On a bad option or --help this macro returns from main. The bound variables hold their final
  // values only after it.
  CLI11_PARSE(app, argc, argv);
  // The text is either a name the check accepted or the initial "none", which the check does not
  // see.
  ads.primary.failure = *walletdev::ParseAdFailure(primaryFailure);
  ads.secondary.failure = *walletdev::ParseAdFailure(secondaryFailure);

  // Block the stop signals here so every thread inherits the mask and one
  // thread can wait for them calmly.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A signal that comes before the stopper waits stays pending instead of ending the process, so
  // Ctrl-C while the demo account is being made takes effect once sigwait runs.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    walletdev::WalletServerOptions options;
    options.certFile = cert;
    options.keyFile = key;
    options.dbPath = db;
    options.pbkdf2Iterations = iterations;
    options.appBundleIds = appIds;
    options.webRoot = webRoot;
    options.origin = origin;
    options.limits = limits;
    options.ads = ads;
    options.gameServices = gameServices;
    walletdev::WalletServer server(options);

    // Done before the port is bound, so no client can connect before the demo account is there.
    if (!demoEmail.empty()) {
      if (demoPassword.empty()) {
        std::fprintf(stderr, "wallet-dev-server: a demo e-mail needs a demo password\n");
        return 2;
      }
      int pin = 0;
      // One to four digits keep std::stoi from throwing and the result within 0..9999. Leading
      // zeros drop out: "0042" becomes 42.
      if (demoPin.empty() || demoPin.size() > 4 ||
          demoPin.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "wallet-dev-server: the demo PIN must be one to four digits\n");
        return 2;
      }
      pin = std::stoi(demoPin);
      server.db().EnsureAccount(demoEmail, demoPassword, pin, demoBalance);
      std::printf("demo account %s ready\n", demoEmail.c_str());
    }

    // Binding comes before the stopper starts because this early return would otherwise destroy a
    // joinable std::thread, which ends the process through std::terminate.
    if (server.Bind(port) < 0) {
      std::fprintf(stderr, "wallet-dev-server: cannot listen on 127.0.0.1:%d\n", port);
      return 1;
    }
    // Stop runs on an ordinary thread, not in a signal handler, so it is free to take locks. The
    // server is captured by reference and has to outlive this thread, which the join below
    // ensures.
    std::thread stopper([&server, stopSignals] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
      server.Stop();
    });
    std::printf("wallet-dev-server listening on https://127.0.0.1:%d\n", port);
    // Into a pipe, stdout is buffered in blocks; without the flush, a script waiting for this line
    // might not see it while the server runs.
    std::fflush(stdout);
    // Blocks this thread for as long as the server runs.
    bool ok = server.Serve();
    // Wake the stopper if the server ended on its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper calls Stop even if Serve has already returned, so it must finish while `server`
    // still exists.
    stopper.join();
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    // Catches what this thread throws while building, preparing or running the server; an
    // exception in the stopper thread would not arrive here.
    std::fprintf(stderr, "wallet-dev-server: %s\n", e.what());
    return 1;
  }
}
