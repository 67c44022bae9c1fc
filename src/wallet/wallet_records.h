#pragma once
// The wallet service's reply records and the stored sign-in (token and
// expiry). Replies are JSON objects whose fields are matched by name.
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class CredentialStore;
}

namespace wallet {

/// Names of the stored sign-in values and their defaults when absent.
inline constexpr const char* kAccessTokenKey = "access_token";
inline constexpr const char* kExpirationDateKey = "expiration_date";
inline constexpr const char* kAccessTokenDefault = "";
inline constexpr const char* kExpirationDateDefault = "01/01/1970";
/// A sign-in is kept this long, never refreshed.
inline constexpr int kTokenLifetimeDays = 90;

/// Reply to a successful sign-in.
struct ServerResponse {
  std::string token;

  /// The record when `body` is an object whose "token" is 1 to 4096 bytes
  /// of printable ASCII (it goes into a header as it is); any other token
  /// is a failed sign-in.
  static std::optional<ServerResponse> FromJson(std::string_view body);
  /// Stores `token` and the moment `kTokenLifetimeDays` after `nowLocalSeconds`
  /// (local seconds since 1970-01-01, the engine's wall clock) together.
  /// Returns false, storing nothing, for a token FromJson would refuse and
  /// when the credential store could not be written.
  bool SaveToPrefs(platform::CredentialStore& store, double nowLocalSeconds) const;
};

/// Reply to an accepted password reset.
struct RequestSuccess {
  /// The service's text, cut to a paragraph and cleaned (outside_text.h).
  std::string message;
  /// The record when `body` is an object with a text "message".
  static std::optional<RequestSuccess> FromJson(std::string_view body);
};

/// A refusal from the service; `message` is shown to the player as plain
/// text, cut to one line and cleaned (outside_text.h).
struct RequestError {
  int code = 0;
  std::string message;
  /// The record when `body` is an object with a "message" that is not empty
  /// once cleaned (an integer "code" is read when present).
  static std::optional<RequestError> FromJson(std::string_view body);
};

/// Local date and time as "YYYY-MM-DDTHH:MM:SS", independent of the locale.
std::string FormatLocalDateTime(double localSecondsSince1970);
/// Reads "YYYY-MM-DDTHH:MM:SS", "MM/DD/YYYY" or "MM/DD/YYYY HH:MM:SS" back
/// into local seconds since 1970-01-01; nothing when the text is not a date.
std::optional<double> ParseLocalDateTime(std::string_view text);

/// True when a token is stored that FromJson would accept and its stored
/// expiry lies after `nowLocalSeconds`. A missing or unreadable expiry
/// counts as expired.
bool HasValidAccessToken(platform::CredentialStore& store, double nowLocalSeconds);

/// Puts the stored sign-in back to its defaults (signed out). Returns false
/// when the credential store could not be written.
bool ClearSignIn(platform::CredentialStore& store);

}  // namespace wallet
