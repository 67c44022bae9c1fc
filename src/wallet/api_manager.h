#pragma once
// The single client of the rewards-wallet service: sign-in, password reset and
// exchange, each a routine on this object that sends one form POST, waits for
// the HTTP client without blocking the frame and then calls exactly one of its
// two callbacks with one text. It knows nothing of screens.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/routine.h"

namespace platform {
class HttpClient;
class HttpRequest;
class CredentialStore;
struct DeploymentSettings;
}  // namespace platform

namespace wallet {

class ExchangeDesk;

class APIManager : public engine::Behaviour {
 public:
  using Callback = std::function<void(const std::string&)>;

  /// This game's identifier as registered with the wallet service.
  static constexpr const char* APPID = "games.brackenfold.nimbora";

  /// Failure texts of ours, for replies that carry no readable refusal.
  static constexpr const char* kNoReplyText =
      "Cannot reach the wallet service. Check your connection and try again.";
  static constexpr const char* kUnreadableReplyText =
      "The wallet service sent a reply the game could not read. Please try again.";
  static constexpr const char* kNotSavedText =
      "Signed in, but the sign-in could not be saved on this device. Please try again.";
  static constexpr const char* kBadPinText = "The PIN must be a number.";
  static constexpr const char* kUnavailableText = "The wallet is not available right now.";
  /// The service answered, but with a failure it did not explain (a 5xx, a
  /// refusal whose body cannot be read).
  static constexpr const char* kServiceUnavailableText =
      "The wallet service is not available right now. Please try again later.";

  /// Cached instance; when empty, the first live APIManager is taken and kept.
  static APIManager* myInstance;
  static APIManager* Instance();

  /// Scheme and host of the wallet service followed by "/api/v1".
  std::string API_END_POINT;
  /// Set by the scene (not owned).
  platform::HttpClient* http = nullptr;
  platform::CredentialStore* credentials = nullptr;
  /// Sends exchanges and credits them; lives as long as the process, so an
  /// exchange outlives this object and its scene.
  ExchangeDesk* exchanges = nullptr;

  /// Hands over the services and sets API_END_POINT from the settings.
  void Bind(platform::HttpClient& httpClient, platform::CredentialStore& store,
            const platform::DeploymentSettings& settings, ExchangeDesk* desk = nullptr);

  /// `stillWanted`, when given, is asked when the answer arrives: an answer
  /// no longer wanted is dropped whole, its token not stored and no
  /// callback called.
  void SendLoginRequest(std::string email, std::string pass, Callback Success, Callback Fail,
                        std::function<bool()> stillWanted = {});
  void SendForgotRequest(std::string email, Callback Success, Callback Fail);
  /// Hands the exchange to the exchange desk, which credits an accepted one
  /// even when this object is gone by then; the callbacks must guard
  /// whatever they point to. A refusal for an ended sign-in (401) clears
  /// the stored sign-in, so the player is asked to sign in again.
  void SendExchangeRequest(int amount, std::string pin, Callback Success, Callback Fail);

  /// A non-empty stored token whose stored expiry lies after the wall clock's
  /// local time.
  bool CheckAccessToken();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine CallLogin(std::string email, std::string pass, Callback Success, Callback Fail,
                            std::function<bool()> stillWanted);
  engine::Routine CallForgot(std::string email, Callback Success, Callback Fail);
  /// The text for a failed request: the service's own refusal when it sent a
  /// readable one, else whether the service answered at all.
  static std::string FailureText(const platform::HttpRequest& request);
  /// False (after calling `Fail`) when the request cannot be started here.
  bool CanSend(const Callback& Fail);

  static std::vector<APIManager*> live_;
};

}  // namespace wallet
