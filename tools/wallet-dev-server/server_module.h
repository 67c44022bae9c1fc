#pragma once
// One outside service of the local services server (game services, analytics,
// advert fills, ...): its own tables and its own routes, added to the server
// with one line. The answering helpers give every module the same JSON replies
// and the same refusal shape {"code":N,"message":"..."}.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace walletdev {

/// Tells the server's observer about a request before it is answered.
using ObserveRequest = std::function<void(const httplib::Request&)>;

class ServerModule {
 public:
  virtual ~ServerModule() = default;
  /// Adds the module's routes; each handler calls `observe` first. Handlers
  /// run on the server's worker threads.
  virtual void AddRoutes(httplib::Server& server, const ObserveRequest& observe) = 0;
};

/// An error status with the refusal body.
void Refuse(httplib::Response& res, int status, const std::string& message);
/// 200 with `body` as JSON.
void Reply(httplib::Response& res, const nlohmann::json& body);
/// A form or query field, empty when absent.
std::string Field(const httplib::Request& req, const char* name);
/// `text` as a whole decimal number, nothing when it is not exactly one.
std::optional<int64_t> WholeNumber(const std::string& text);
/// The token of an "Authorization: Bearer <token>" header, empty when absent.
std::string BearerToken(const httplib::Request& req);
/// Seconds since 1970 UTC, the time the server stamps its records with.
int64_t NowUnix();

}  // namespace walletdev
