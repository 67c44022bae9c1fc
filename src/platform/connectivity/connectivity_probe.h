#pragma once
// One request at a time to the connectivity probe address, sent and answered
// without the frame waiting on it or paying for it.
//
// On the desktop the request runs on a thread of its own, through a client of
// its own with the game client's options (CA file, time-outs, size cap): that
// client keeps its connection from one probe to the next, and the frame only
// raises a flag to send a probe and reads one for the answer, so no frame pays
// for a connection, a TLS handshake or a refused connect. In the browser the
// page's fetch already runs beside the frame, so the probe goes through the
// game's client there.
#include <memory>
#include <string>

#include "platform/http/http_client.h"

namespace platform {

class ConnectivityProbe {
 public:
  /// `http`: the game's client, whose options the probe takes (and which
  /// carries it in the browser).
  ConnectivityProbe(HttpClient& http, std::string url);
  /// Abandons a probe still running.
  ~ConnectivityProbe();
  ConnectivityProbe(const ConnectivityProbe&) = delete;
  ConnectivityProbe& operator=(const ConnectivityProbe&) = delete;

  /// Sends a probe, unless one is out.
  void Start();
  /// A probe is out: sent, and its answer not taken yet.
  bool out() const;
  /// Takes the answer of a finished probe: false while there is none, else
  /// true with `ok` telling whether the address answered with success.
  bool TakeAnswer(bool& ok);
  /// Why the last answer taken was a failure (empty after a success).
  const std::string& error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
