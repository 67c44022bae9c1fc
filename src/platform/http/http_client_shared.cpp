// The parts of HttpClient and HttpRequest that do not depend on the transport
// (libcurl on the desktop, the browser's fetch in the page).
#include <algorithm>

#include "engine/log.h"
#include "platform/http/http_client.h"
#include "platform/http/http_rules.h"

namespace platform {

HttpClientOptions HttpClientOptions::From(const DeploymentSettings& settings) {
  HttpClientOptions o;
  o.caFile = settings.caFile;
  o.connectTimeoutSeconds = settings.httpConnectTimeoutSeconds;
  o.stallTimeoutSeconds = settings.httpStallTimeoutSeconds;
  o.requestTimeoutSeconds = settings.httpRequestTimeoutSeconds;
  o.maxBodyBytes = settings.httpMaxBodyBytes;
  return o;
}

HttpClient::HttpClient(const DeploymentSettings& settings)
    : HttpClient(HttpClientOptions::From(settings)) {}

HttpRequest::HttpRequest(Token, HttpClient* client, std::string url)
    : client_(client), url_(std::move(url)) {}

void HttpRequest::Cancel() {
  // A request that has ended keeps its first outcome, so a late cancel changes nothing.
  if (done_) return;
  // Detach must come first, because Finish releases the transfer that the client would still be
  // tracking.
  if (client_) client_->Detach(this);
  Finish(status_, "cancelled");
}

std::string HttpClient::RefusalOf(const std::string& url, const HttpHeaders& headers) {
  if (!StartsWithHttps(url)) return "only https addresses are allowed";
  for (const auto& [name, value] : headers) {
    // A line break in a name or value could start a further header when the pair is written out as
    // text. The refusal names the header but leaves out its value.
    if (!IsSafeHeader(name, value)) {
      return "header \"" + name + "\" has a line break or an empty name";
    }
  }
  return {};
}

std::shared_ptr<HttpRequest> HttpClient::NewRequest(const std::string& url,
                                                    const HttpHeaders& headers) {
  auto request = std::make_shared<HttpRequest>(HttpRequest::Token{}, nullptr, url);
  if (std::string refusal = RefusalOf(url, headers); !refusal.empty()) {
    request->Finish(0, std::move(refusal));
  } else {
    request->serial_ = ++numbered_;
  }
  return request;
}

std::shared_ptr<HttpRequest> HttpClient::StartServed(const std::string& url,
                                                     const HttpHeaders& headers) {
  std::shared_ptr<HttpRequest> request = NewRequest(url, headers);
  if (request->done()) return request;
  request->client_ = this;
  active_.push_back(request.get());
  return request;
}

void HttpClient::Poll() {
  if (tap_ && tap_->ServesAnswers()) {
    ServeAnswers();
  } else {
    PollTransport();
  }
}

void HttpClient::ServeAnswers() {
  uint64_t serial = 0;
  HttpAnswer answer;
  while (tap_->NextDue(serial, answer)) {
    auto open = std::find_if(active_.begin(), active_.end(),
                             [serial](const HttpRequest* r) { return r->serial_ == serial; });
    if (open == active_.end()) {
      // Dropped or cancelled here as in the recorded run, or never made: a
      // run that parted from its recording; the log says which request.
      engine::Log::Debug("replay: the recorded answer to request {} has no open request", serial);
      continue;
    }
    HttpRequest& request = **open;
    if (!answer.path.empty() && answer.path != PathOfUrl(request.url_)) {
      engine::Log::Error(
          "replay: request {} went to {}, recorded for {}: the run parted from its "
          "recording",
          serial, PathOfUrl(request.url_), answer.path);
    }
    Detach(&request);
    request.body_ = std::move(answer.body);
    request.reachedHost_ = answer.reachedHost;
    request.Finish(answer.status, std::move(answer.error));
  }
}

std::string PathOfUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t slash = url.find('/', hostStart);
  if (slash == std::string::npos) return "/";
  const size_t end = url.find_first_of("?#", slash);
  return url.substr(slash, end == std::string::npos ? std::string::npos : end - slash);
}

void HttpClient::FinishAllRunning() {
  // Detach erases from active_, so the loop walks a copy.
  std::vector<HttpRequest*> running = active_;
  for (HttpRequest* r : running) {
    Detach(r);
    r->Finish(r->status_, "HTTP client shut down");
  }
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpHeaders& headers) {
  if (tap_ && tap_->ServesAnswers()) return StartServed(url, headers);
  return Start(url, headers, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url,
                                                  const HttpFormFields& fields,
                                                  const HttpHeaders& headers) {
  if (tap_ && tap_->ServesAnswers()) return StartServed(url, headers);
  std::string body = FormEncode(fields);
  return Start(url, headers, &body);
}

}  // namespace platform
