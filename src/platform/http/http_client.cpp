#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/log.h"
#include "engine/outside_text.h"
#include "platform/http/http_rules.h"

namespace platform {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Errors that can only happen once a TCP connection to the host exists.
bool FailedAfterConnecting(CURLcode result) {
  // Backs up the connect time and status that Poll looks at first. Codes that can also occur
  // before a connection, such as a time-out or a failed name lookup, fall to the default.
  switch (result) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      return true;
    default:
      return false;
  }
}

// "scheme://host:port" of an address, lower case, the port filled in; empty
// when it cannot be read.
std::string Origin(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return {};
  std::string origin;
  char *scheme = nullptr, *host = nullptr, *port = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    origin = std::string(scheme) + "://" + host + ":" + port;
    std::transform(origin.begin(), origin.end(), origin.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  // The pointers start as null and curl_free accepts null, so this also suits an address that
  // failed halfway.
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(u);
  return origin;
}

constexpr int kMaxRedirects = 5;

}  // namespace

// ---- HttpRequest ----

HttpRequest::~HttpRequest() {
  // active_ and the libcurl callbacks hold raw pointers to this request, so dropping its last
  // owner mid-transfer has to unhook it first.
  if (client_) client_->Detach(this);
  if (easy_) curl_easy_cleanup(easy_);
  if (headers_) curl_slist_free_all(headers_);
}

void HttpRequest::Finish(long status, std::string error) {
  status_ = status;
  error_ = std::move(error);
  done_ = true;
  if (easy_) {
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  // libcurl keeps a pointer to this list rather than a copy, so it is freed after the easy handle.
  if (headers_) {
    curl_slist_free_all(headers_);
    headers_ = nullptr;
  }
}

// ---- HttpClient ----

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Empties multi_ before it is cleaned up and clears each request's client_, so requests that
  // outlive the client do not call back into it.
  FinishAllRunning();
  if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const HttpHeaders& headers,
                                               const std::string* formBody) {
  std::shared_ptr<HttpRequest> request = NewRequest(url, headers);
  if (request->done()) return request;
  CURL* easy = curl_easy_init();
  if (!easy || !multi_) {
    if (easy) curl_easy_cleanup(easy);
    request->Finish(0, "HTTP client could not start a transfer");
    return request;
  }
  request->easy_ = easy;
  request->maxBodyBytes_ = options_.maxBodyBytes;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed by hand (FollowRedirect), after checking where
  // they lead.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // The game's own floor, whatever the system's TLS policy allows: a
  // password never goes over TLS 1.0 or 1.1.
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Nimbora");
  if (options_.connectTimeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(options_.connectTimeoutSeconds));
  }
  if (options_.stallTimeoutSeconds > 0 || options_.requestTimeoutSeconds > 0) {
    // Our own checks rather than CURLOPT_LOW_SPEED_*: libcurl averages speed
    // over several seconds, so a peer going silent right after our upload
    // would be noticed seconds late. The stall watch restarts on every byte,
    // so a peer sending one byte a second would pass it for ever: the
    // deadline bounds the whole request.
    request->stallMicros_ = static_cast<long long>(options_.stallTimeoutSeconds) * 1000000;
    request->deadlineMicros_ = static_cast<long long>(options_.requestTimeoutSeconds) * 1000000;
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpClient::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  }
  if (options_.maxBodyBytes > 0) {
    // Only works when the size is announced; WriteBody checks the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options_.maxBodyBytes));
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());

  for (const auto& [name, value] : headers) {
    std::string line = name + ": " + value;
    request->headers_ = curl_slist_append(request->headers_, line.c_str());
  }
  if (request->headers_) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers_);
  if (formBody) {
    request->sendsForm_ = true;
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(formBody->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, formBody->c_str());
  }

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    request->Finish(0, "HTTP client could not start a transfer");
    return request;
  }
  request->client_ = this;
  active_.push_back(request.get());
  return request;
}

size_t HttpClient::WriteBody(char* data, size_t size, size_t count, void* user) {
  HttpRequest& request = *static_cast<HttpRequest*>(user);
  size_t bytes = size * count;
  // Checked before appending, so body_ never passes the limit: with a limit of 100 and 90 bytes
  // held, a block of 20 is refused whole, while one of 10 fits.
  if (request.maxBodyBytes_ > 0 &&
      request.body_.size() + bytes > static_cast<size_t>(request.maxBodyBytes_)) {
    request.bodyTooLarge_ = true;
    return 0;  // makes libcurl abort the transfer
  }
  request.body_.append(data, bytes);
  return bytes;
}

int HttpClient::OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t,
                           curl_off_t uploaded) {
  HttpRequest& request = *static_cast<HttpRequest*>(user);
  // The transfer's own elapsed time, as libcurl measures it.
  curl_off_t elapsed = 0;
  curl_easy_getinfo(request.easy_, CURLINFO_TOTAL_TIME_T, &elapsed);
  // Elapsed time restarts with each redirect, so earlier legs are added: 8 s before plus 3 s now
  // breaks a 10 s deadline.
  if (request.deadlineMicros_ > 0 &&
      request.earlierLegsMicros_ + elapsed > request.deadlineMicros_) {
    request.pastDeadline_ = true;
    return 1;
  }
  long long moved = static_cast<long long>(downloaded + uploaded);
  // Both counters start at zero, so time spent connecting counts as silence too. With a 20 s stall
  // limit and the last byte at 5 s, the abort comes once elapsed time passes 25 s.
  if (moved != request.bytesMoved_) {
    request.bytesMoved_ = moved;
    request.lastProgressMicros_ = elapsed;
  } else if (request.stallMicros_ > 0 &&
             elapsed - request.lastProgressMicros_ > request.stallMicros_) {
    request.stalled_ = true;
    return 1;  // makes libcurl abort the transfer
  }
  return 0;
}

void HttpClient::Detach(HttpRequest* request) {
  // Makes a second call, or one for a request that never started, do nothing.
  if (request->client_ != this) return;
  if (request->easy_) curl_multi_remove_handle(multi_, request->easy_);
  std::erase(active_, request);
  request->client_ = nullptr;
}

bool HttpClient::FollowRedirect(HttpRequest& request, long status, std::string& error) {
  char* location = nullptr;
  // With following switched off, libcurl reports here the absolute address it would have gone to.
  // It is null for a 3xx without a Location, such as a 304.
  curl_easy_getinfo(request.easy_, CURLINFO_REDIRECT_URL, &location);
  if (!location) {
    error = fmt::format("unexpected HTTP status {}", status);
    return false;
  }
  const std::string target(location);
  char* current = nullptr;
  curl_easy_getinfo(request.easy_, CURLINFO_EFFECTIVE_URL, &current);
  if (request.sendsForm_) {
    error =
        fmt::format("redirect ({}) refused: a form is only sent where it was addressed", status);
    return false;
  }
  const std::string from = Origin(current ? current : request.url_);
  // Two unreadable addresses would both give an empty origin and so match; the empty test refuses
  // them.
  if (from.empty() || Origin(target) != from) {
    error = fmt::format("redirect ({}) to another address refused", status);
    return false;
  }
  // Tested before the count is raised, so a request that has followed five redirects fails on the
  // next.
  if (request.redirects_ >= kMaxRedirects) {
    error = fmt::format("more than {} redirects", kMaxRedirects);
    return false;
  }
  // Read before the handle is added again, since a new transfer restarts libcurl's clock.
  curl_off_t legMicros = 0;
  curl_easy_getinfo(request.easy_, CURLINFO_TOTAL_TIME_T, &legMicros);
  curl_multi_remove_handle(multi_, request.easy_);
  ++request.redirects_;
  request.earlierLegsMicros_ += static_cast<long long>(legMicros);
  // The new leg counts bytes and time from zero; an old lastProgressMicros_ would put off the
  // stall check.
  request.bytesMoved_ = 0;
  request.lastProgressMicros_ = 0;
  request.body_.clear();
  curl_easy_setopt(request.easy_, CURLOPT_URL, target.c_str());
  if (curl_multi_add_handle(multi_, request.easy_) != CURLM_OK) {
    error = "HTTP client could not follow a redirect";
    return false;
  }
  return true;
}

void HttpClient::PollTransport() {
  if (!multi_ || active_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    CURLcode result = msg->data.result;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
    if (!request) continue;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t connectMicros = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectMicros);
    request->reachedHost_ = connectMicros > 0 || status > 0 || FailedAfterConnecting(result);

    std::string error;
    if (request->bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
      error = fmt::format("reply body larger than {} bytes", options_.maxBodyBytes);
      request->body_.clear();
    } else if (request->pastDeadline_) {
      error = fmt::format("no full reply within {} seconds", options_.requestTimeoutSeconds);
    } else if (request->stalled_) {
      error = fmt::format("no data from the server for {} seconds", options_.stallTimeoutSeconds);
    } else if (result != CURLE_OK) {
      // curl's text can quote the peer (names from its certificate).
      error = request->curlError_[0] ? engine::LogSafe(request->curlError_)
                                     : std::string(curl_easy_strerror(result));
    } else if (status >= 400) {
      error = fmt::format("HTTP error {}", status);
    } else if (status >= 300) {
      if (FollowRedirect(*request, status, error)) continue;
    } else if (status < 200) {
      error = fmt::format("unexpected HTTP status {}", status);
    }
    Detach(request);
    request->Finish(status, std::move(error));
    Answered(*request);
  }
}

void HttpClient::WaitForActivity(int maxMilliseconds) {
  if (!multi_) return;
  // Only waits, and may return early; the transfers advance at the next Poll.
  curl_multi_poll(multi_, nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace platform
