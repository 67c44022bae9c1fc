#pragma once
// What both ad-network layers need from the platform: the engine (its active
// scene shows the videos), the HTTP client, the ad server's address, and the
// application-level effects a network's full-screen video has on a phone.
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class BackgroundWork;
class Engine;
}  // namespace engine

namespace platform {
class HttpClient;
}

namespace platform::ads {

class AdAnswerTap;

struct AdNetworkContext {
  engine::Engine* engine = nullptr;
  HttpClient* http = nullptr;
  /// Where creative pictures are decoded, away from the frame; null decodes
  /// them on the frame's thread.
  engine::BackgroundWork* work = nullptr;
  /// Scheme and host of the ad server, for example "https://127.0.0.1:8443".
  std::string serverUrl;
  /// The application loses focus (true) when a video covers it and gets it
  /// back (false) after the video's close has been reported.
  std::function<void(bool paused)> applicationPaused;
  /// Opens an advertiser's page outside the game.
  std::function<void(const std::string& url)> openUrl;
  /// Where the loads' ends pass for a recording or are timed by in a replay
  /// (see ad_answer_tap.h); nullptr: reported as they come. Not owned.
  AdAnswerTap* answers = nullptr;
};

/// Percent-encodes `text` for a query string.
std::string UrlEncode(std::string_view text);

}  // namespace platform::ads
