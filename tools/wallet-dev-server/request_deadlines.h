#pragma once
// Slow clients cannot hold the server's workers: every request has a total
// deadline for its TLS handshake, headers and body, and each address may
// have only a few connections waiting on their request at once; past that,
// the one that has waited longest is closed. Connections are known from the
// TLS handshake onwards (the server's TLS context reports them), so a client
// that drips its handshake is bounded as well.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct ssl_ctx_st;

namespace walletdev {

struct RequestDeadlineOptions {
  /// Seconds a request may take to arrive in full, from the start of the
  /// handshake (or from the answer to the one before, plus the keep-alive
  /// wait) to the handler.
  double requestSeconds = 10;
  /// Connections one address may have waiting on their request.
  int waitingPerAddress = 8;
};

class RequestDeadlines {
 public:
  /// `keepAliveSeconds`: how long a connection may wait idle for its next request.
  RequestDeadlines(RequestDeadlineOptions options, int keepAliveSeconds);
  /// Stops watching; call after the server's workers are done.
  ~RequestDeadlines();
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  /// Learns of every connection of the server behind `ctx`.
  void Attach(ssl_ctx_st* ctx);
  /// The request of the connection from `address`:`port` has arrived in full
  /// and is being handled: its deadline is off while the handler runs.
  void RequestRead(const std::string& address, int port);
  /// Its answer is sent: the next request's deadline starts.
  void ResponseSent(const std::string& address, int port);

  /// Connections closed for being slow, so far (tests).
  int closedSoFar() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    std::string address;
    int port = 0;
    bool waiting = true;  // on its request, as opposed to being handled
    Clock::time_point since;
    Clock::time_point deadline;
    bool closed = false;
  };
  friend struct RequestDeadlinesHooks;

  void Opened(int fd);
  void Closed(int fd);
  void Close(int fd, Connection& c);
  Connection* Find(const std::string& address, int port);
  void Watch();

  const RequestDeadlineOptions options_;
  const std::chrono::milliseconds keepAlive_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  int closedSoFar_ = 0;
  std::map<int, Connection> connections_;  // by socket
  std::thread watcher_;
};

}  // namespace walletdev
