/*
 * Reads request fields and writes the JSON answers for the service modules. Missing or malformed
 * input comes back as an empty string or nothing, so the handlers choose the refusal.
 */
#include "server_module.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

namespace walletdev {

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
  // The whole text must be used up: "12x" stops at the x and is refused, as are "+5", a leading
  // space and values that overflow int64_t. "-5" is accepted, so callers check the range.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string BearerToken(const httplib::Request& req) {
  static constexpr std::string_view kPrefix = "Bearer ";
  std::string header = req.get_header_value("Authorization");
  if (header.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  return header.substr(kPrefix.size());
}

int64_t NowUnix() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace walletdev
