#include "request_deadlines.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <mutex>

namespace walletdev {
namespace {

// How often deadlines are looked at.
constexpr std::chrono::milliseconds kWatchEvery{100};

// What a connection's TLS object carries: who to tell when it is freed.
struct Token {
  RequestDeadlines* owner;
  int fd;
};

}  // namespace

// The OpenSSL callbacks, with access to the private side.
struct RequestDeadlinesHooks {
  static int SslIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &Freed);
    return index;
  }

  // The handshake starts on the worker that took the connection.
  static void Info(const SSL* ssl, int where, int /*ret*/) {
    if (!(where & SSL_CB_HANDSHAKE_START)) return;
    SSL* s = const_cast<SSL*>(ssl);
    if (SSL_get_ex_data(s, SslIndex())) return;  // a later handshake of a known one
    auto* owner = static_cast<RequestDeadlines*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    const int fd = SSL_get_fd(ssl);
    if (!owner || fd < 0) return;
    owner->Opened(fd);
    SSL_set_ex_data(s, SslIndex(), new Token{owner, fd});
  }

  // The server frees a connection's TLS object before it closes the socket,
  // so the socket is forgotten while its number is still its own.
  static void Freed(void* /*parent*/, void* ptr, CRYPTO_EX_DATA* /*ad*/, int /*idx*/, long /*argl*/,
                    void* /*argp*/) {
    auto* token = static_cast<Token*>(ptr);
    if (!token) return;
    token->owner->Closed(token->fd);
    delete token;
  }
};

RequestDeadlines::RequestDeadlines(RequestDeadlineOptions options, int keepAliveSeconds)
    : options_(options), keepAlive_(std::chrono::seconds(keepAliveSeconds)) {
  watcher_ = std::thread([this] { Watch(); });
}

RequestDeadlines::~RequestDeadlines() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

void RequestDeadlines::Attach(ssl_ctx_st* ctx) {
  RequestDeadlinesHooks::SslIndex();
  SSL_CTX_set_app_data(ctx, this);
  SSL_CTX_set_info_callback(ctx, &RequestDeadlinesHooks::Info);
}

void RequestDeadlines::Opened(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  std::string address;
  int port = 0;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(&peer);
      inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
      port = ntohs(in->sin_port);
    } else if (peer.ss_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&peer);
      inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
      port = ntohs(in6->sin6_port);
    }
    address = text;
  }
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  // One address with too many connections waiting: the one waiting longest
  // makes room (an idle or dripping one; a request being handled is left be).
  int waiting = 0;
  Connection* oldest = nullptr;
  int oldestFd = -1;
  for (auto& [otherFd, c] : connections_) {
    if (c.closed || !c.waiting || c.address != address) continue;
    ++waiting;
    if (!oldest || c.since < oldest->since) {
      oldest = &c;
      oldestFd = otherFd;
    }
  }
  if (oldest && waiting >= options_.waitingPerAddress) Close(oldestFd, *oldest);
  Connection& c = connections_[fd];
  c = {};
  c.address = address;
  c.port = port;
  c.since = now;
  c.deadline = now + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(options_.requestSeconds));
}

void RequestDeadlines::Closed(int fd) {
  std::lock_guard lock(mutex_);
  connections_.erase(fd);
}

void RequestDeadlines::Close(int fd, Connection& c) {
  // The worker reading it sees the end of the stream at once and lets go.
  ::shutdown(fd, SHUT_RDWR);
  c.closed = true;
  ++closedSoFar_;
}

RequestDeadlines::Connection* RequestDeadlines::Find(const std::string& address, int port) {
  for (auto& [fd, c] : connections_) {
    if (c.port == port && c.address == address) return &c;
  }
  return nullptr;
}

void RequestDeadlines::RequestRead(const std::string& address, int port) {
  std::lock_guard lock(mutex_);
  if (Connection* c = Find(address, port)) c->waiting = false;
}

void RequestDeadlines::ResponseSent(const std::string& address, int port) {
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  Connection* c = Find(address, port);
  if (!c) return;
  c->waiting = true;
  c->since = now;
  c->deadline = now + keepAlive_ +
                std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(options_.requestSeconds));
}

int RequestDeadlines::closedSoFar() const {
  std::lock_guard lock(mutex_);
  return closedSoFar_;
}

void RequestDeadlines::Watch() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kWatchEvery, [this] { return stopping_; })) {
    const auto now = Clock::now();
    for (auto& [fd, c] : connections_) {
      if (!c.closed && c.waiting && now >= c.deadline) Close(fd, c);
    }
  }
}

}  // namespace walletdev
