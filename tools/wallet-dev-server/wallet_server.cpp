#include "wallet_server.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "banner_png.h"
#include "web_page_module.h"

namespace walletdev {
namespace {

int64_t NowUnix() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Refuse(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(nlohmann::json{{"code", status}, {"message", message}}.dump(),
                  "application/json");
}

void Reply(httplib::Response& res, const nlohmann::json& body) {
  res.status = 200;
  res.set_content(body.dump(), "application/json");
}

std::string Field(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

std::optional<int64_t> WholeNumber(const std::string& text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

WalletServer::WalletServer(WalletServerOptions options)
    : options_(std::move(options)),
      db_(options_.dbPath, options_.pbkdf2Iterations),
      limits_(options_.limits),
      bannerPng_(MakeBannerPng()) {
  server_ =
      std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
  if (!server_->is_valid()) {
    throw std::runtime_error("cannot load the TLS certificate " + options_.certFile + " or key " +
                             options_.keyFile);
  }
  server_->set_payload_max_length(64 * 1024);
  server_->set_read_timeout(5, 0);
  server_->set_write_timeout(5, 0);
  Routes();
  if (!options_.webRoot.empty() && !MountWebPage(*server_, options_.webRoot)) {
    throw std::runtime_error("no web page folder " + options_.webRoot);
  }
}

WalletServer::~WalletServer() {
  Stop();
}

int WalletServer::Bind(int port) {
  if (port == 0) return server_->bind_to_any_port("127.0.0.1");
  return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

bool WalletServer::Serve() {
  return server_->listen_after_bind();
}

bool WalletServer::IsRunning() const {
  return server_ && server_->is_running();
}

void WalletServer::Stop() {
  if (server_) server_->stop();
}

int64_t WalletServer::LimitsNow() const {
  return options_.clock ? options_.clock() : NowUnix();
}

void WalletServer::Routes() {
  auto observe = [this](const httplib::Request& req) {
    if (!onRequest) return;
    onRequest({req.method, req.path, req.body, req.get_header_value("Authorization"),
               req.get_header_value("Content-Type")});
  };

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
        if (int64_t wait = limits_.SignInWait(email, req.remote_addr, now)) {
          return Refuse(
              res, 429,
              "Too many failed sign-ins. Please wait " + DescribeWait(wait) + " and try again.");
        }
        auto id = db_.CheckPassword(email, password);
        if (!id) {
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
    if (!pin || *pin != account->pin) {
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

  // Unknown paths and refusals of httplib itself still get a readable body.
  server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    Refuse(res, res.status, res.status == 404 ? "Not found." : "Request refused.");
  });
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Refuse(res, 500, "The wallet service failed. Please try again later.");
      });

  if (options_.logRequests) {
    server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::printf("%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
      std::fflush(stdout);
    });
  }
}

}  // namespace walletdev
