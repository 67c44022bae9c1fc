#pragma once
// The game's HTTPS client: libcurl's multi interface, driven once per frame
// from the engine's event step so no frame ever waits on the network.
//
// Every transfer is HTTPS only, with the peer certificate and host name always
// verified, against the CA file of the deployment settings when one is given
// and the system's CAs otherwise. A GET follows redirects only within its own
// origin (scheme, host and port); a form POST follows none, so a form (a
// password, a PIN) only ever goes to the address it was meant for.
// In the browser the page's fetch() carries the transfers instead, and the
// browser checks certificates against its own trust store.
#ifndef __EMSCRIPTEN__
#include <curl/system.h>
#endif

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "platform/config/deployment_settings.h"
#include "platform/http/http_answer_tap.h"
#include "platform/http/http_request.h"
#include "platform/http/reachability_notice.h"

#ifndef __EMSCRIPTEN__
typedef void CURLM;
#endif

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
/// Form fields, sent url-encoded in the order given.
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpClientOptions {
  /// CA bundle to verify peers against; empty: the system's CAs.
  std::string caFile;
  /// Seconds allowed to connect; 0 leaves libcurl's own default (300 s).
  int connectTimeoutSeconds = 0;
  /// Seconds without a single byte moving either way before a transfer is
  /// abandoned (connecting included); 0 waits for ever.
  int stallTimeoutSeconds = 0;
  /// Seconds the whole request may take, however steadily its bytes trickle
  /// in (redirects within the origin included); 0 waits for ever.
  int requestTimeoutSeconds = 0;
  /// Largest reply body accepted; 0 accepts any size.
  long maxBodyBytes = 0;

  static HttpClientOptions From(const DeploymentSettings& settings);
};

class HttpClient final : public engine::EngineSystem {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  explicit HttpClient(const DeploymentSettings& settings);
  /// Transfers still running end as failed ("HTTP client shut down").
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpHeaders& headers = {});
  /// POSTs `fields` as "application/x-www-form-urlencoded".
  std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpFormFields& fields,
                                        const HttpHeaders& headers = {});

  /// Moves every transfer as far as it can go without waiting and marks the
  /// ones that ended (in a replay: ends those whose recorded answer is due).
  /// Never blocks.
  void Poll();
  void PollEvents(engine::Engine& /*engine*/) override { Poll(); }

  /// Sleeps until a socket has something for us or `maxMilliseconds` pass.
  /// For tools and tests that pump the client in a loop; never call it inside
  /// a frame.
  void WaitForActivity(int maxMilliseconds);

  int activeCount() const { return static_cast<int>(active_.size()); }
  /// Where the replies pass for a recording or come from in a replay (see
  /// http_answer_tap.h); nullptr: straight from the network. Set it before
  /// the first request. Not owned.
  void SetAnswerTap(HttpAnswerTap* tap) { tap_ = tap; }
  const HttpClientOptions& options() const { return options_; }

 private:
  friend class HttpRequest;
  std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpHeaders& headers,
                                     const std::string* formBody);
  void Detach(HttpRequest* request);
  /// Why a request may not go out (not https, an unsafe header); empty if it may.
  static std::string RefusalOf(const std::string& url, const HttpHeaders& headers);
  /// A new request for `url`, already done with the refusal if it may not go
  /// out; numbered when it may.
  std::shared_ptr<HttpRequest> NewRequest(const std::string& url, const HttpHeaders& headers);
  /// A replay's request: open, numbered, with nothing sent.
  std::shared_ptr<HttpRequest> StartServed(const std::string& url, const HttpHeaders& headers);
  /// Replay: ends the open requests whose recorded answers are due.
  void ServeAnswers();
  /// The transport's own step of Poll.
  void PollTransport();
  /// A request ended with what came from outside: the tap hears of it.
  void Answered(const HttpRequest& request) {
    if (tap_) tap_->Arrived(request);
    reachability_.Heard(request.url(), request.reachedHost(), request.error());
  }
  /// Ends every running request with "HTTP client shut down".
  void FinishAllRunning();

  HttpClientOptions options_;
#ifdef __EMSCRIPTEN__
  /// Reads what the page's fetch has done since the last poll into `request`.
  void Collect(HttpRequest& request, double nowMs);
#else
  /// A 3xx reply: follows it (true) when allowed, or puts the refusal in
  /// `error`.
  bool FollowRedirect(HttpRequest& request, long status, std::string& error);
  static size_t WriteBody(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, curl_off_t dltotal, curl_off_t downloaded, curl_off_t ultotal,
                        curl_off_t uploaded);
  CURLM* multi_ = nullptr;
#endif
  std::vector<HttpRequest*> active_;
  HttpAnswerTap* tap_ = nullptr;
  ReachabilityNotice reachability_;
  uint64_t numbered_ = 0;
};

}  // namespace platform
