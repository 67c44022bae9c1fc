/*
 * Accepts named events by form POST and keeps them in a SQLite table. The route shows each request
 * to the observer before checking it, so refused ones are observed too, and passes only valid
 * events to Append. Append and Events hold the database's mutex for their whole statement, so they
 * can be called from several threads.
 */
#include "analytics_module.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace walletdev {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS analytics_events("
    " id INTEGER PRIMARY KEY, name TEXT NOT NULL, app TEXT NOT NULL,"
    " received_at INTEGER NOT NULL);";

constexpr size_t kMaxName = 64;
constexpr size_t kMaxApp = 128;

// The length is counted in bytes. The cast matters because isalnum is undefined for the negative
// values a plain char can hold.
bool IsEventName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxName &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
                  c == ' ';
         });
}

}  // namespace

AnalyticsModule::AnalyticsModule(const std::string& dbPath) : db_(dbPath, kSchema) {}

// Stores what it is given without checking it; the limits on names are applied in the route.
void AnalyticsModule::Append(const Event& event) {
  std::lock_guard lock(db_.mutex());
  Statement s(db_.get(), "INSERT INTO analytics_events(name, app, received_at) VALUES(?1, ?2, ?3)");
  s.Bind(1, event.name).Bind(2, event.app).Bind(3, event.receivedAt);
  s.Step();
}

std::vector<AnalyticsModule::Event> AnalyticsModule::Events() {
  std::lock_guard lock(db_.mutex());
  Statement s(db_.get(), "SELECT name, app, received_at FROM analytics_events ORDER BY id");
  std::vector<Event> out;
  while (s.Step()) out.push_back({s.Text(0), s.Text(1), s.Int(2)});
  return out;
}

void AnalyticsModule::AddRoutes(httplib::Server& server, const ObserveRequest& observe) {
  server.Post("/analytics/v1/events",
              [this, observe](const httplib::Request& req, httplib::Response& res) {
                observe(req);
                std::string name = Field(req, "name"), app = Field(req, "app");
                if (!IsEventName(name)) return Refuse(res, 400, "Invalid event name.");
                // Only the length is checked, so an empty application is accepted.
                if (app.size() > kMaxApp) return Refuse(res, 400, "Invalid application.");
                Append({name, app, NowUnix()});
                Reply(res, {{"ok", true}});
              });
}

}  // namespace walletdev
