// HttpClient in the browser: each transfer is a fetch() of the page, which
// the browser runs between our frames. The page side keeps the transfer's
// state under a small integer id; Poll() reads that state once per frame, so
// the game sees the same one ending per request as on the desktop, with the
// same time-outs, body cap and error texts. The browser checks certificates
// against its own trust store (caFile has no meaning here) and keeps its own
// TLS floor: current browsers refuse TLS 1.0 and 1.1, and a page cannot ask
// for less.
//
// While the browser says it is offline, every request fails at once.
//
// Requests are known to JavaScript by id only, never by address: a transfer
// that is cancelled or whose request is dropped is forgotten on the page, and
// whatever its promise does later touches nothing of ours.
#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/outside_text.h"
#include "platform/http/http_client.h"
#include "platform/http/http_rules.h"

// clang-format off
EM_JS(int, nimbora_fetch_start, (const char* method, const char* url, const char* headers,
                                 const char* body, int bodyLength, double maxBodyBytes), {
  var http = Module.nimboraHttp || (Module.nimboraHttp = { next: 1, live: {} });
  var id = http.next++;
  var t = { done: false, status: 0, bytes: 0, headers: false, tooLarge: false, error: "",
            body: new Uint8Array(0), controller: new AbortController() };
  http.live[id] = t;
  // Redirects as on the desktop, as far as fetch lets us see them. A form
  // never follows one (its password or PIN goes only where it was addressed).
  // A GET to the page's own origin follows them in "same-origin" mode, where
  // the browser itself refuses, before sending anything, a redirect to
  // another origin. A GET to another origin cannot be told where a redirect
  // leads (the reply is opaque), so it follows none.
  var address = UTF8ToString(url);
  var target = new URL(address, location.href);
  var ownOrigin = target.origin == location.origin;
  var follow = !body && ownOrigin;
  var init = { method: UTF8ToString(method), headers: [], signal: t.controller.signal,
               mode: ownOrigin ? "same-origin" : "cors", redirect: follow ? "follow" : "manual",
               credentials: "omit", cache: "no-store" };
  var lines = UTF8ToString(headers).split("\n");
  for (var i = 0; i + 1 < lines.length; i += 2) init.headers.push([lines[i], lines[i + 1]]);
  if (body) {
    init.body = HEAPU8.slice(body, body + bodyLength);
    if (!init.headers.some(function(h) { return h[0].toLowerCase() == "content-type"; })) {
      init.headers.push(["Content-Type", "application/x-www-form-urlencoded"]);
    }
  }
  var fail = function(text) { if (!t.done) { t.error = text; t.done = true; } };
  var read = async function(res) {
    t.headers = true;
    if (res.type == "opaqueredirect") {
      t.controller.abort();
      return fail(body ? "redirect refused: a form is only sent where it was addressed"
                       : "redirect refused: where it leads is hidden from the page");
    }
    t.status = res.status;
    if (res.redirected && new URL(res.url).origin != target.origin) {
      t.controller.abort();
      return fail("redirect to another address refused");
    }
    var announced = Number(res.headers.get("Content-Length") || 0);
    if (maxBodyBytes > 0 && announced > maxBodyBytes) {
      t.tooLarge = true;
      t.controller.abort();
      return fail("too large");
    }
    var chunks = [];
    if (res.body) {
      var reader = res.body.getReader();
      for (;;) {
        var part = await reader.read();
        if (part.done) break;
        t.bytes += part.value.length;
        if (maxBodyBytes > 0 && t.bytes > maxBodyBytes) {
          t.tooLarge = true;
          t.controller.abort();
          return fail("too large");
        }
        chunks.push(part.value);
      }
    }
    var all = new Uint8Array(t.bytes);
    var at = 0;
    chunks.forEach(function(c) { all.set(c, at); at += c.length; });
    t.body = all;
    t.done = true;
  };
  // The browser's own word that there is no network: fail at once, so the
  // connectivity probe reads "no connection" without waiting for a time-out.
  if (navigator.onLine === false) {
    fail("the browser is offline");
    return id;
  }
  try {
    fetch(address, init).then(read).catch(function(e) {
      var text = (e && e.message) ? e.message : String(e);
      // The browser names neither cause of a failed same-origin fetch.
      fail(follow ? text + " (no connection, or a redirect to another address refused)" : text);
    });
  } catch (e) {
    fail((e && e.message) ? e.message : String(e));
  }
  return id;
});

// state: [done, status, headers arrived, body too large]; returns bytes moved.
EM_JS(double, nimbora_fetch_state, (int id, int* state), {
  var t = Module.nimboraHttp && Module.nimboraHttp.live[id];
  if (!t) { HEAP32[state >> 2] = 1; return 0; }
  HEAP32[state >> 2] = t.done ? 1 : 0;
  HEAP32[(state >> 2) + 1] = t.status;
  HEAP32[(state >> 2) + 2] = t.headers ? 1 : 0;
  HEAP32[(state >> 2) + 3] = t.tooLarge ? 1 : 0;
  return t.bytes;
});

EM_JS(int, nimbora_fetch_body_length, (int id), {
  var t = Module.nimboraHttp && Module.nimboraHttp.live[id];
  return t ? t.body.length : 0;
});

EM_JS(void, nimbora_fetch_copy_body, (int id, char* out), {
  var t = Module.nimboraHttp && Module.nimboraHttp.live[id];
  if (t) HEAPU8.set(t.body, out);
});

EM_JS(int, nimbora_fetch_error_length, (int id), {
  var t = Module.nimboraHttp && Module.nimboraHttp.live[id];
  return t ? lengthBytesUTF8(t.error) : 0;
});

EM_JS(void, nimbora_fetch_copy_error, (int id, char* out, int capacity), {
  var t = Module.nimboraHttp && Module.nimboraHttp.live[id];
  stringToUTF8(t ? t.error : "", out, capacity);
});

// Stops the transfer if it still runs and forgets it.
EM_JS(void, nimbora_fetch_forget, (int id), {
  var http = Module.nimboraHttp;
  var t = http && http.live[id];
  if (!t) return;
  if (!t.done) t.controller.abort();
  delete http.live[id];
});
// clang-format on

namespace platform {
namespace {

std::string ErrorOf(int id) {
  int length = nimbora_fetch_error_length(id);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  nimbora_fetch_copy_error(id, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

HttpRequest::~HttpRequest() {
  if (client_) client_->Detach(this);
  if (fetchId_) nimbora_fetch_forget(fetchId_);
}

void HttpRequest::Finish(long status, std::string error) {
  status_ = status;
  error_ = std::move(error);
  done_ = true;
  if (fetchId_) {
    nimbora_fetch_forget(fetchId_);
    fetchId_ = 0;
  }
}

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

HttpClient::~HttpClient() {
  FinishAllRunning();
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const HttpHeaders& headers,
                                               const std::string* formBody) {
  std::shared_ptr<HttpRequest> request = NewRequest(url, headers);
  if (request->done()) return request;
  // Names and values hold no line breaks (checked above), so one per line.
  std::string headerLines;
  for (const auto& [name, value] : headers) headerLines += name + "\n" + value + "\n";
  request->maxBodyBytes_ = options_.maxBodyBytes;
  request->fetchId_ = nimbora_fetch_start(
      formBody ? "POST" : "GET", url.c_str(), headerLines.c_str(),
      formBody ? formBody->data() : nullptr, formBody ? static_cast<int>(formBody->size()) : 0,
      static_cast<double>(options_.maxBodyBytes));
  request->startedMs_ = request->lastProgressMs_ = emscripten_get_now();
  request->client_ = this;
  active_.push_back(request.get());
  return request;
}

void HttpClient::Detach(HttpRequest* request) {
  if (request->client_ != this) return;
  if (request->fetchId_) {
    nimbora_fetch_forget(request->fetchId_);
    request->fetchId_ = 0;
  }
  std::erase(active_, request);
  request->client_ = nullptr;
}

void HttpClient::Collect(HttpRequest& request, double nowMs) {
  int state[4] = {};
  double moved = nimbora_fetch_state(request.fetchId_, state);
  bool done = state[0] != 0;
  long status = state[1];
  bool headersArrived = state[2] != 0;
  bool tooLarge = state[3] != 0;
  if (status > 0) request.reachedHost_ = true;
  if (static_cast<long long>(moved) != request.bytesMoved_ ||
      headersArrived != request.headersArrived_) {
    request.bytesMoved_ = static_cast<long long>(moved);
    request.headersArrived_ = headersArrived;
    request.lastProgressMs_ = nowMs;
  }

  std::string error;
  if (!done && options_.requestTimeoutSeconds > 0 &&
      nowMs - request.startedMs_ > options_.requestTimeoutSeconds * 1000.0) {
    error = fmt::format("no full reply within {} seconds", options_.requestTimeoutSeconds);
  } else if (!done) {
    // Before the first reply byte the browser cannot tell connecting from a
    // slow answer; the longer of the two limits covers both.
    int limitSeconds = options_.stallTimeoutSeconds;
    if (!headersArrived) limitSeconds = std::max(limitSeconds, options_.connectTimeoutSeconds);
    if (limitSeconds <= 0 || nowMs - request.lastProgressMs_ <= limitSeconds * 1000.0) return;
    error = fmt::format("no data from the server for {} seconds", limitSeconds);
  } else if (tooLarge) {
    error = fmt::format("reply body larger than {} bytes", options_.maxBodyBytes);
  } else if (std::string failure = ErrorOf(request.fetchId_); !failure.empty()) {
    error = engine::LogSafe(failure);  // the page's text can quote the address
  } else {
    int length = nimbora_fetch_body_length(request.fetchId_);
    request.body_.resize(static_cast<size_t>(length));
    if (length > 0) nimbora_fetch_copy_body(request.fetchId_, request.body_.data());
    if (status >= 400) {
      error = fmt::format("HTTP error {}", status);
    } else if (status < 200 || status >= 300) {
      error = fmt::format("unexpected HTTP status {}", status);
    }
  }
  Detach(&request);
  request.Finish(status, std::move(error));
  Answered(request);
}

void HttpClient::PollTransport() {
  if (active_.empty()) return;
  double now = emscripten_get_now();
  // Collect may detach the request it looks at; walk a copy.
  std::vector<HttpRequest*> running = active_;
  for (HttpRequest* request : running) Collect(*request, now);
}

void HttpClient::WaitForActivity(int /*maxMilliseconds*/) {
  // A page cannot block: the browser moves the transfers between frames.
}

}  // namespace platform
