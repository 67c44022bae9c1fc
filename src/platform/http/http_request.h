#pragma once
// One HTTP transfer started by HttpClient. The caller keeps the shared handle
// and polls done(); the client fills in the outcome while it drives the
// network once per frame. Dropping the last handle, or Cancel(), ends the
// transfer at once.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/routine.h"

#ifndef __EMSCRIPTEN__
typedef void CURL;
struct curl_slist;
#endif

namespace platform {

class HttpClient;

class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  /// The transfer has ended, well or badly; nothing below changes any more.
  bool done() const { return done_; }
  /// Ended with a reply whose status is 2xx (and no transport error).
  bool ok() const { return done_ && error_.empty(); }
  /// Ended without a usable reply: a transport error, a refusal of ours, or an
  /// error status (whose body is still read).
  bool failed() const { return done_ && !error_.empty(); }
  /// The HTTP status of the reply; 0 when none arrived.
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  /// Why the transfer failed; empty on success.
  const std::string& error() const { return error_; }
  /// A TCP connection to the host was made, even if TLS or HTTP then failed.
  bool reachedHost() const { return reachedHost_; }
  const std::string& url() const { return url_; }
  /// The client's number for a request it accepted to send (from 1); 0 for
  /// one refused before sending.
  uint64_t serial() const { return serial_; }

  /// Ends the transfer now; done() turns true with the error "cancelled".
  /// Does nothing once done.
  void Cancel();

 private:
  friend class HttpClient;
  struct Token {};

 public:
  HttpRequest(Token, HttpClient* client, std::string url);

 private:
  void Finish(long status, std::string error);

  HttpClient* client_ = nullptr;
#ifdef __EMSCRIPTEN__
  int fetchId_ = 0;  // the page's handle for the transfer; 0 when none runs
  double startedMs_ = 0;
  double lastProgressMs_ = 0;
  bool headersArrived_ = false;
#else
  CURL* easy_ = nullptr;
  struct curl_slist* headers_ = nullptr;
#endif
  std::string url_;
  uint64_t serial_ = 0;
  std::string body_;
  std::string error_;
  long status_ = 0;
  long maxBodyBytes_ = 0;
  bool bodyTooLarge_ = false;
  // Stall watch and overall deadline, in libcurl's own elapsed microseconds;
  // earlierLegsMicros_ holds the time of the legs before a redirect.
  long long stallMicros_ = 0;
  long long deadlineMicros_ = 0;
  long long earlierLegsMicros_ = 0;
  long long bytesMoved_ = 0;
  long long lastProgressMicros_ = 0;
  bool stalled_ = false;
  bool pastDeadline_ = false;
  bool sendsForm_ = false;
  int redirects_ = 0;
  bool reachedHost_ = false;
  bool done_ = false;
#ifndef __EMSCRIPTEN__
  char curlError_[256] = {};
#endif
};

/// `co_await platform::Await(request);` inside a routine resumes on the first
/// frame after the transfer ended.
inline auto Await(std::shared_ptr<HttpRequest> request) {
  return engine::WaitUntil([request] { return request->done(); });
}

}  // namespace platform
