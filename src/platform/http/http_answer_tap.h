#pragma once
// The one place the outside answers of HTTP requests pass, so a session can
// be recorded with every reply it got and played back without a network: a
// recording hears each reply as it arrives; a replay hands the client the
// recorded replies on their frames, and no request goes out at all.
//
// Requests are told apart by their number: the client counts, from 1, every
// request it accepts to send. A run that repeats exactly makes the same
// requests in the same order, so a reply recorded for request N is the reply
// to request N of the replay.
#include <cstdint>
#include <string>

namespace platform {

class HttpRequest;

/// A reply as the game sees it.
struct HttpAnswer {
  /// The address's path (no host, no query), to notice a replay that parted
  /// from its recording.
  std::string path;
  long status = 0;
  std::string error;
  std::string body;
  bool reachedHost = false;
};

class HttpAnswerTap {
 public:
  virtual ~HttpAnswerTap() = default;
  /// True in a replay: requests stay open until NextDue answers them, and
  /// none is sent.
  virtual bool ServesAnswers() const = 0;
  /// Recording: request `request.serial()` ended with a reply (or a transport
  /// failure) from outside.
  virtual void Arrived(const HttpRequest& request) = 0;
  /// Replay: the next recorded answer due by now, in recorded order; false
  /// when none is due.
  virtual bool NextDue(uint64_t& serial, HttpAnswer& answer) = 0;
};

/// The path part of an address: from the first '/' after the host up to a
/// '?' or '#'; "/" when there is none.
std::string PathOfUrl(const std::string& url);

}  // namespace platform
