/*
 * Sends sign-in, password reset and exchange requests to the wallet service and turns each outcome
 * into a text for the caller's callbacks. Bind() must come first, since a request without its
 * services is refused through the failure callback. Sign-in and reset run as routines on this
 * object and use its members after the wait, while an exchange is handed to the desk with an
 * answer handler that does not touch the object. Sign-in stores the token that later exchanges
 * send and CheckAccessToken() tests.
 */
#include "wallet/api_manager.h"

#include <algorithm>
#include <charconv>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/outside_text.h"
#include "platform/config/deployment_settings.h"
#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"
#include "wallet/exchange_desk.h"
#include "wallet/wallet_records.h"

namespace wallet {

using engine::Log;

APIManager* APIManager::myInstance = nullptr;
std::vector<APIManager*> APIManager::live_;

// Returns null when no awake manager is active in its scene. Once cached, an instance is returned
// without testing again whether it is active; CanSend() makes that test for each request.
APIManager* APIManager::Instance() {
  if (myInstance) return myInstance;
  // Stands in for a search of the loaded scenes: every awake manager is here.
  for (APIManager* m : live_) {
    if (m->gameObject().activeInHierarchy()) {
      myInstance = m;
      break;
    }
  }
  return myInstance;
}

void APIManager::Awake() {
  live_.push_back(this);
}

// Both places must forget this object, or Instance() would return a dangling pointer.
void APIManager::OnDestroy() {
  std::erase(live_, this);
  if (myInstance == this) myInstance = nullptr;
}

// Only addresses are kept, so the services must outlive this object. `desk` may be null: sign-in
// and reset still work, and exchanges are refused.
void APIManager::Bind(platform::HttpClient& httpClient, platform::CredentialStore& store,
                      const platform::DeploymentSettings& settings, ExchangeDesk* desk) {
  http = &httpClient;
  credentials = &store;
  exchanges = desk;
  std::string base = settings.walletBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  API_END_POINT = base + "/api/v1";
}

// The service's own words win whatever the status. Without them, a 200 means an unreadable reply,
// a 503 an unexplained failure, and a status of 0 that no answer came.
std::string APIManager::FailureText(const platform::HttpRequest& request) {
  if (auto refusal = RequestError::FromJson(request.body())) return refusal->message;
  if (request.status() >= 200 && request.status() < 300) return kUnreadableReplyText;
  return request.status() > 0 ? kServiceUnavailableText : kNoReplyText;
}

// Calls `Fail` before returning, so the caller must simply stop and not report the failure again.
bool APIManager::CanSend(const Callback& Fail) {
  if (http && credentials && gameObject().activeInHierarchy() && !gameObject().destroyPending()) {
    return true;
  }
  Log::Error("wallet request not sent: the wallet client is not set up or not active");
  if (Fail) Fail(kUnavailableText);
  return false;
}

void APIManager::SendLoginRequest(std::string email, std::string pass, Callback Success,
                                  Callback Fail, std::function<bool()> stillWanted) {
  if (!CanSend(Fail)) return;
  StartRoutine(CallLogin(std::move(email), std::move(pass), std::move(Success), std::move(Fail),
                         std::move(stillWanted)));
}

void APIManager::SendForgotRequest(std::string email, Callback Success, Callback Fail) {
  if (!CanSend(Fail)) return;
  StartRoutine(CallForgot(std::move(email), std::move(Success), std::move(Fail)));
}

// The desk is tested before CanSend() and each test returns at once, so `Fail` is called a single
// time even if both would refuse.
void APIManager::SendExchangeRequest(int amount, std::string pin, Callback Success, Callback Fail) {
  if (!exchanges) {
    Log::Error("exchange not sent: the wallet client has no exchange desk");
    if (Fail) Fail(kUnavailableText);
    return;
  }
  if (!CanSend(Fail)) return;
  // The PIN goes out as a whole number, so leading zeros are dropped.
  long long pinNumber = 0;
  // The whole text must be used up: "0042" is sent as 42, while "12a" stops early and is refused.
  // "+5" does not parse, "-5" parses but is negative, and anything above 2147483647 is too large.
  auto [end, ec] = std::from_chars(pin.data(), pin.data() + pin.size(), pinNumber);
  if (pin.empty() || ec != std::errc{} || end != pin.data() + pin.size() || pinNumber < 0 ||
      pinNumber > INT32_MAX) {
    Log::Error("exchange not sent: the PIN is not a whole number");
    if (Fail) Fail(kBadPinText);
    return;
  }
  // The token is read now, when the request is built.
  std::string token = credentials->GetString(kAccessTokenKey, kAccessTokenDefault);
  // Copied to a local so that the handler captures the store and not `this`.
  platform::CredentialStore* store = credentials;
  // The answer may come after this object is gone: it holds only what lives
  // as long as the process, and the callbacks guard their own targets.
  auto answer = [store, token, Success, Fail](const platform::HttpRequest& request) {
    if (request.status() >= 200 && request.status() < 300) {
      if (Success) Success("Success");
      Log::Debug("Text access: {}", engine::LogSafe(request.body()));
      return;
    }
    // The service ended this sign-in: a stored token it refuses is of no
    // more use, so the player signs in again (unless a newer sign-in has
    // replaced it meanwhile).
    if (request.status() == 401 &&
        store->GetString(kAccessTokenKey, kAccessTokenDefault) == token && !ClearSignIn(*store)) {
      Log::Error("the ended sign-in could not be cleared");
    }
    // Parsed here for the log only; FailureText() picks the player's text on its own.
    auto refusal = RequestError::FromJson(request.body());
    if (Fail) Fail(FailureText(request));
    if (refusal) {
      Log::Debug("Erro: {} message {}", refusal->code, engine::LogSafe(refusal->message));
    } else {
      Log::Debug("Erro: {}", request.error());
    }
  };
  const std::string refused = exchanges->Send(
      amount, API_END_POINT + "/wallet/purchase_third_party",
      {{"amount", std::to_string(amount)},
       {"pin", std::to_string(pinNumber)},
       {"appBundleId", APPID}},
      {{"Authorization", token}, {"Content-Type", "application/x-www-form-urlencoded"}},
      std::move(answer));
  token.clear();
  // A non-empty result is the desk's reason for not sending, passed on as the failure text.
  if (!refused.empty()) {
    Log::Error("exchange not sent: {}", refused);
    if (Fail) Fail(refused);
  }
}

// Uses the same local clock that CallLogin() hands to SaveToPrefs(); changing one without the
// other would shift the expiry by the time zone offset.
bool APIManager::CheckAccessToken() {
  if (!credentials) return false;
  return HasValidAccessToken(*credentials, engine().wallClock().LocalSecondsSince1970());
}

// Parameters are taken by value so that they live in the coroutine's frame; references to the
// caller's strings or callbacks could dangle after the first wait.
engine::Routine APIManager::CallLogin(std::string email, std::string pass, Callback Success,
                                      Callback Fail, std::function<bool()> stillWanted) {
  auto request = http->PostForm(API_END_POINT + "/auth/login",
                                {{"email", std::move(email)}, {"password", std::move(pass)}});
  co_await platform::Await(request);
  // Only the answer the player will see may sign in: an older one the
  // panel has dropped stores nothing.
  if (stillWanted && !stillWanted()) {
    Log::Debug("a sign-in answer no longer wanted was dropped");
    co_return;
  }
  if (request->ok()) {
    Log::Debug("All OK");
    auto reply = ServerResponse::FromJson(request->body());
    if (!reply) {
      Log::Error("sign-in reply carries no token");
      if (Fail) Fail(kUnreadableReplyText);
      co_return;
    }
    // The token is stored before `Success` is called, so the callback can already rely on being
    // signed in.
    if (!reply->SaveToPrefs(*credentials, engine().wallClock().LocalSecondsSince1970())) {
      if (Fail) Fail(kNotSavedText);
      co_return;
    }
    if (Success) Success("Login success");
  } else {
    Log::Debug("Erro: {}", request->error());
    if (Fail) Fail(FailureText(*request));
  }
}

// Unlike sign-in, `Success` receives the service's own message, so a reply without one counts as a
// failure.
engine::Routine APIManager::CallForgot(std::string email, Callback Success, Callback Fail) {
  auto request = http->PostForm(API_END_POINT + "/auth/forgot", {{"email", std::move(email)}});
  co_await platform::Await(request);
  if (request->ok()) {
    auto reply = RequestSuccess::FromJson(request->body());
    if (!reply) {
      Log::Error("password reset reply carries no message");
      if (Fail) Fail(kUnreadableReplyText);
      co_return;
    }
    if (Success) Success(reply->message);
  } else {
    Log::Debug("Erro: {}", request->error());
    if (Fail) Fail(FailureText(*request));
  }
}

}  // namespace wallet
