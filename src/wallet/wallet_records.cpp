/*
 * Turns the wallet service's JSON replies into records and keeps the sign-in as two text values in
 * the credential store. Reply bodies go through one non-throwing parse and then a type test on the
 * fields used, so a malformed reply ends as an empty optional. The expiry makes a round trip
 * through text: SaveToPrefs writes it with FormatLocalDateTime and HasValidAccessToken reads it
 * with ParseLocalDateTime, so a change to the written format must be matched in the reader. The
 * current time comes in from the caller, on the same local scale for saving and checking.
 */
#include "wallet/wallet_records.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/outside_text.h"
#include "platform/credentials/credential_store.h"

namespace wallet {
namespace {

constexpr long long kSecondsPerDay = 86400;

// Text that does not parse gives a discarded value, which is not an object either, so callers need
// only the one is_object() test for bad JSON, arrays and bare values alike.
nlohmann::json ParseObject(std::string_view body) {
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  return doc.is_object() ? doc : nlohmann::json();
}

std::optional<double> FromCalendar(int year, unsigned month, unsigned day, int hour, int minute,
                                   int second) {
  using namespace std::chrono;
  year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // ok() refuses days the month lacks, such as 30 February, which sys_days would otherwise carry
  // into March.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59) {
    return std::nullopt;
  }
  // Plain calendar arithmetic on the local date; no clock or zone is read.
  long long days = sys_days(date).time_since_epoch().count();
  // For example, 1970-01-02 01:00:00 is 1 * 86400 + 3600 = 90000.
  return static_cast<double>(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

}  // namespace

std::optional<ServerResponse> ServerResponse::FromJson(std::string_view body) {
  nlohmann::json doc = ParseObject(body);
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find("token");
  // The type is tested first because get<std::string>() throws on a number or null.
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  ServerResponse r{it->get<std::string>()};
  if (!engine::IsStorableToken(r.token)) return std::nullopt;
  return r;
}

bool ServerResponse::SaveToPrefs(platform::CredentialStore& store, double nowLocalSeconds) const {
  // The token field is public, so a record may be filled without FromJson and is checked again
  // here.
  if (!engine::IsStorableToken(token)) return false;
  // The stored text holds whole seconds: 1000.7 becomes 1000 + 90 * 86400 = 7777000.
  double expiry = std::floor(nowLocalSeconds) + kTokenLifetimeDays * double(kSecondsPerDay);
  return store.Set({{kAccessTokenKey, token}, {kExpirationDateKey, FormatLocalDateTime(expiry)}});
}

std::optional<RequestSuccess> RequestSuccess::FromJson(std::string_view body) {
  nlohmann::json doc = ParseObject(body);
  if (!doc.is_object()) return std::nullopt;
  auto it = doc.find("message");
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return RequestSuccess{engine::CleanOutsideText(it->get_ref<const std::string&>(),
                                                 engine::OutsideTextUse::kParagraph)};
}

std::optional<RequestError> RequestError::FromJson(std::string_view body) {
  nlohmann::json doc = ParseObject(body);
  if (!doc.is_object()) return std::nullopt;
  auto message = doc.find("message");
  if (message == doc.end() || !message->is_string()) return std::nullopt;
  RequestError e;
  e.message = engine::CleanOutsideText(message->get_ref<const std::string&>(),
                                       engine::OutsideTextUse::kLine);
  if (e.message.empty()) return std::nullopt;
  auto code = doc.find("code");
  if (code != doc.end() && code->is_number_integer()) {
    // A code such as 3000000000 does not fit an int: it stays 0 and the message is still returned.
    long long c = code->get<long long>();
    if (c >= INT32_MIN && c <= INT32_MAX) e.code = static_cast<int>(c);
  }
  return e;
}

std::string FormatLocalDateTime(double localSecondsSince1970) {
  using namespace std::chrono;
  auto total = static_cast<long long>(std::floor(localSecondsSince1970));
  long long days = total / kSecondsPerDay;
  long long rest = total % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 need a borrow: -1 gives day 0 and rest
  // -1, corrected to day -1 and 86399, which is 1969-12-31T23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  year_month_day date{sys_days{std::chrono::days{days}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), rest / 3600, rest / 60 % 60,
                rest % 60);
  return text;
}

std::optional<double> ParseLocalDateTime(std::string_view text) {
  std::string s(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  int used = 0;
  // The %n count is not part of sscanf's result, so it is compared with the length to refuse
  // trailing text: a "Z" after the seconds leaves 19 used of 20.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) == 6 &&
      used == static_cast<int>(s.size())) {
    return FromCalendar(y, mo, d, h, mi, sec);
  }
  used = 0;
  if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &sec, &used) == 6 &&
      used == static_cast<int>(s.size())) {
    return FromCalendar(y, mo, d, h, mi, sec);
  }
  used = 0;
  // This form also reads the default expiry, which comes out as 0.
  if (std::sscanf(s.c_str(), "%2d/%2d/%4d%n", &mo, &d, &y, &used) == 3 &&
      used == static_cast<int>(s.size())) {
    return FromCalendar(y, mo, d, 0, 0, 0);
  }
  return std::nullopt;
}

bool HasValidAccessToken(platform::CredentialStore& store, double nowLocalSeconds) {
  std::string token = store.GetString(kAccessTokenKey, kAccessTokenDefault);
  // A token an older version stored unchecked would fail every exchange.
  if (!engine::IsStorableToken(token)) return false;
  auto expiry = ParseLocalDateTime(store.GetString(kExpirationDateKey, kExpirationDateDefault));
  // An expiry equal to the current time already counts as expired.
  return expiry && *expiry > nowLocalSeconds;
}

bool ClearSignIn(platform::CredentialStore& store) {
  return store.Set(
      {{kAccessTokenKey, kAccessTokenDefault}, {kExpirationDateKey, kExpirationDateDefault}});
}

}  // namespace wallet
