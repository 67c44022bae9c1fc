// The parts of HttpClient and HttpRequest that do not depend on the transport
// (libcurl on the desktop, the browser's fetch in the page).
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
  // The client stays null until Start has a transfer running, so a refused request can be dropped
  // without touching any client.
  auto request = std::make_shared<HttpRequest>(HttpRequest::Token{}, nullptr, url);
  if (std::string refusal = RefusalOf(url, headers); !refusal.empty()) {
    // The refusal arrives as a request that is already done, with status 0, so callers handle it
    // like any other failure and need no Poll.
    request->Finish(0, std::move(refusal));
  }
  return request;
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
  return Start(url, headers, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url,
                                                  const HttpFormFields& fields,
                                                  const HttpHeaders& headers) {
  std::string body = FormEncode(fields);
  // A non-null body is what makes Start send a POST, even when there are no fields. Start takes
  // its own copy of the bytes before it returns, so a local string is enough.
  return Start(url, headers, &body);
}

}  // namespace platform
