#include "wallet_server.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "analytics_module.h"
#include "banner_png.h"
#include "game_services_module.h"
#include "web_page_module.h"

namespace walletdev {

WalletServer::WalletServer(WalletServerOptions options)
    : options_(std::move(options)),
      db_(options_.dbPath, options_.pbkdf2Iterations),
      limits_(options_.limits, options_.dbPath),
      ads_(options_.ads),
      bannerPng_(MakeBannerPng()),
      deadlines_(options_.deadlines, options_.keepAliveSeconds) {
  server_ =
      std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
  if (!server_->is_valid()) {
    throw std::runtime_error("cannot load the TLS certificate " + options_.certFile + " or key " +
                             options_.keyFile);
  }
  // The library's default also sets SO_REUSEPORT, with which a second
  // server started on a port already served binds without a word and takes
  // every other connection with its own certificate and data. A taken port
  // must fail to bind instead.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  deadlines_.Attach(server_->ssl_context());
  // Enough workers that one address's waiting connections (see
  // RequestDeadlineOptions) never take them all.
  const int workers = std::max(16, 2 * options_.deadlines.waitingPerAddress);
  server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  // Headers and body go out as separate writes: without this each answer
  // waits on the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_payload_max_length(64 * 1024);
  server_->set_read_timeout(5, 0);
  server_->set_write_timeout(5, 0);
  server_->set_keep_alive_timeout(options_.keepAliveSeconds);
  Routes();
  if (!options_.webRoot.empty() && !MountWebPage(*server_, options_.webRoot)) {
    throw std::runtime_error("no web page folder " + options_.webRoot);
  }
}

// A thread inside Serve() still uses server_, so it must have returned before the members are
// destroyed.
WalletServer::~WalletServer() {
  Stop();
}

int WalletServer::Bind(int port) {
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound > 0) {
    ads_.SetOrigin(options_.origin.empty() ? "https://127.0.0.1:" + std::to_string(bound)
                                           : options_.origin);
  }
  return bound;
}

bool WalletServer::Serve() {
  return server_->listen_after_bind();
}

bool WalletServer::IsRunning() const {
  return server_ && server_->is_running();
}

void WalletServer::Stop() {
  ads_.Stop();
  if (server_) server_->stop();
}

// Only the attempt limits follow options_.clock. Token expiry and purchase times use NowUnix(), so
// moving a test clock past a lockout does not expire a session.
int64_t WalletServer::LimitsNow() const {
  return options_.clock ? options_.clock() : NowUnix();
}

// Routes are added before the move, which leaves `module` null. Keeping the module in modules_
// lets its handlers refer to it while the server runs.
void WalletServer::AddModule(std::unique_ptr<ServerModule> module, const ObserveRequest& observe) {
  module->AddRoutes(*server_, observe);
  modules_.push_back(std::move(module));
}

void WalletServer::Routes() {
  auto observe = [this](const httplib::Request& req) {
    // Handlers run once the request has arrived in full.
    deadlines_.RequestRead(req.remote_addr, req.remote_port);
    if (!onRequest) return;
    onRequest({req.method, req.path, req.body, req.get_header_value("Authorization"),
               req.get_header_value("Content-Type")});
  };

  ads_.Register(*server_, observe);

  server_->Get("/api/v1/ping", [observe](const httplib::Request& req, httplib::Response& res) {
    observe(req);
    Reply(res, {{"ok", true}});
  });

  server_->Get("/static/images/ad-banner.png",
               [this, observe](const httplib::Request& req, httplib::Response& res) {
                 observe(req);
                 res.set_content(bannerPng_, "image/png");
               });

  server_->Post(
      "/api/v1/auth/login", [this, observe](const httplib::Request& req, httplib::Response& res) {
        observe(req);
        std::string email = Field(req, "email"), password = Field(req, "password");
        if (email.empty() || password.empty()) {
          return Refuse(res, 400, "Email and password are required.");
        }
        const int64_t now = LimitsNow();
        auto tooMany = [&res](int64_t wait) {
          Refuse(res, 429,
                 "Too many failed sign-ins. Please wait " + DescribeWait(wait) + " and try again.");
        };
        if (int64_t wait = limits_.SignInWait(email, now)) return tooMany(wait);
        // One slow hash, known address or not.
        auto id = db_.CheckPassword(email, password);
        // Failures from this address are slowed, but many players may sign
        // in from one address: the right password of an account that has not
        // failed itself goes through.
        if (int64_t wait = limits_.AddressWait(req.remote_addr, now)) {
          if (!id) limits_.SignInFailed(email, req.remote_addr, now);
          if (!id || limits_.AccountHasFailed(email, now)) return tooMany(wait);
        } else if (!id) {
          limits_.SignInFailed(email, req.remote_addr, now);
          return Refuse(res, 401, "Incorrect email or password.");
        }
        limits_.SignInAccepted(email);
        int64_t expires = NowUnix() + options_.tokenLifetimeSeconds;
        Reply(res, {{"token", db_.IssueToken(*id, expires)}, {"expires_at", expires}});
      });

  server_->Post("/api/v1/auth/forgot",
                [this, observe](const httplib::Request& req, httplib::Response& res) {
                  observe(req);
                  std::string email = Field(req, "email");
                  if (email.empty()) return Refuse(res, 400, "Email is required.");
                  // The same answer whether or not the address has an account.
                  (void)db_.FindAccount(email);
                  Reply(res, {{"message",
                               "If an account exists for this address, we have sent it a link "
                               "to reset the password."}});
                });

  server_->Post("/api/v1/wallet/purchase_third_party", [this, observe](const httplib::Request& req,
                                                                       httplib::Response& res) {
    observe(req);
    std::string token = req.get_header_value("Authorization");
    auto account = token.empty() ? std::nullopt : db_.AccountForToken(token, NowUnix());
    if (!account) return Refuse(res, 401, "Your session has expired. Please sign in again.");
    auto amount = WholeNumber(Field(req, "amount"));
    if (!amount || *amount < 1 || *amount > 1000000000) {
      return Refuse(res, 400, "Invalid amount.");
    }
    std::string app = Field(req, "appBundleId");
    const auto& allowed = options_.appBundleIds;
    if (std::find(allowed.begin(), allowed.end(), app) == allowed.end()) {
      return Refuse(res, 403, "Unknown application.");
    }
    // Four digits are few: after a handful of wrong tries the PIN locks for a
    // while, and a locked PIN is refused even when it is right.
    const int64_t now = LimitsNow();
    auto lockedText = [](int64_t seconds) {
      return "Too many wrong PINs. Your Wallet PIN is locked; please try again in " +
             DescribeWait(seconds) + ".";
    };
    if (int64_t locked = limits_.PinLockedFor(account->id, now)) {
      return Refuse(res, 423, lockedText(locked));
    }
    auto pin = WholeNumber(Field(req, "pin"));
    if (!pin || !db_.CheckPin(account->id, *pin)) {
      if (int64_t locked = limits_.PinFailed(account->id, now)) {
        return Refuse(res, 423, lockedText(locked));
      }
      return Refuse(res, 403, "Invalid PIN.");
    }
    limits_.PinAccepted(account->id);
    int64_t balance = 0;
    switch (db_.Debit(account->id, *amount, app, NowUnix(), &balance)) {
      case WalletDb::DebitResult::kDone:
        return Reply(
            res, {{"message", "Purchase complete."}, {"amount", *amount}, {"balance", balance}});
      case WalletDb::DebitResult::kInsufficientFunds:
        return Refuse(res, 402, "Insufficient funds.");
      case WalletDb::DebitResult::kNoAccount:
        return Refuse(res, 401, "Your session has expired. Please sign in again.");
    }
  });

  // The other outside services, one module each.
  AddModule(std::make_unique<GameServicesModule>(options_.dbPath, options_.gameServices), observe);
  AddModule(std::make_unique<AnalyticsModule>(options_.dbPath), observe);

  // Unknown paths and refusals of httplib itself still get a readable body.
  server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    Refuse(res, res.status, res.status == 404 ? "Not found." : "Request refused.");
  });
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Refuse(res, 500, "The wallet service failed. Please try again later.");
      });

  // Called once each answer is sent.
  server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    deadlines_.ResponseSent(req.remote_addr, req.remote_port);
    if (!options_.logRequests) return;
    std::printf("%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    std::fflush(stdout);
  });
}

}  // namespace walletdev
