#pragma once
// Analytics of the local server: named events appended to its database.
//
//   POST /analytics/v1/events   form name (1..64 of letters, digits, "_", "-",
//        ".", " "), app (the sending application, up to 128 characters);
//        answers {"ok": true}
#include <cstdint>
#include <string>
#include <vector>

#include "server_module.h"
#include "sqlite_statement.h"

namespace walletdev {

class AnalyticsModule final : public ServerModule {
 public:
  /// Throws std::runtime_error when the database cannot be opened.
  explicit AnalyticsModule(const std::string& dbPath);

  void AddRoutes(httplib::Server& server, const ObserveRequest& observe) override;

  struct Event {
    std::string name;
    std::string app;
    int64_t receivedAt = 0;
  };
  void Append(const Event& event);
  /// Every event received, oldest first.
  std::vector<Event> Events();

 private:
  SqliteFile db_;
};

}  // namespace walletdev
