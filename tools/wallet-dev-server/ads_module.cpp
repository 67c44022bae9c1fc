/*
 * Plays two ad networks over HTTP for a client under development: a start call, rewarded offers,
 * their pictures and a landing page. Apart from the landing page, the routes go through one shared
 * step that copies the network's settings, waits its latency and answers a configured outage
 * before the route does its own work. Settings may change while requests run, since each request
 * keeps its copy. One mutex guards the settings, request counters, origin, stop flag and the
 * picture made on demand. Stop wakes the waiting requests, which then answer 503.
 */
#include "ads_module.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "banner_png.h"

namespace walletdev {
namespace {

// How long a silent network keeps a request open at most.
constexpr int kSilentHoldMs = 120'000;
// Wider than the 4096 pixels a client should accept, yet only a few bytes.
constexpr int kHugeSide = 5000;
// The largest portrait picture a client accepts, at the screen's shape.
constexpr int kLargestWidth = 2304, kLargestHeight = 4096;

// One table serves both directions of the name lookup; a failure without a row parses as unknown
// and prints as "?".
struct FailureName {
  AdFailure failure;
  std::string_view name;
};
constexpr FailureName kFailureNames[] = {
    {AdFailure::kNone, "none"},
    {AdFailure::kError, "error"},
    {AdFailure::kBadJson, "bad-json"},
    {AdFailure::kNotPng, "not-png"},
    {AdFailure::kHugePicture, "huge-picture"},
    {AdFailure::kSilent, "silent"},
};

std::string MakeCreativePng(PngRgb top, PngRgb bottom) {
  constexpr int kWidth = 360, kHeight = 640;
  return EncodeRgbPng(kWidth, kHeight, [=](int x, int y) {
    const double v = (y + 0.5) / kHeight;
    // The bytes are promoted to int, so b - a may be negative: from 40 to 20 at row 319, v is
    // 0.499 and the result 30.
    auto mix = [v](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>(std::lround(a + (b - a) * v));
    };
    PngRgb c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
    // A bright play triangle in the middle, the sign of a video.
    const double dx = x - kWidth * 0.42, dy = std::abs(y - kHeight * 0.5);
    // The left edge is at x = 151.2 with a half height of 47.5, which shrinks to nothing at the
    // tip, x = 230.4.
    if (dx > 0 && dx < kWidth * 0.22 && dy < (kWidth * 0.22 - dx) * 0.6) c = {255, 255, 255};
    return c;
  });
}

// Whether rewarded request `number` of `network` is filled at `percent`: a
// fixed scramble of the number, so the no-fills are spread out and repeat.
bool Fills(int percent, std::string_view network, int number) {
  // The low bit keeps the networks apart: request 1 is scrambled from 3 for the primary and from 2
  // for the secondary. Unsigned overflow below simply wraps.
  uint64_t x = static_cast<uint64_t>(number) * 2 + (network == AdsModule::kPrimary ? 1 : 0);
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  x ^= x >> 31;
  // The remainder is 0 to 99, so 0 percent fills nothing, 100 fills everything and 30 fills
  // remainders 0 to 29.
  return static_cast<int>(x % 100) < percent;
}

// A missing parameter and an empty one look the same to the routes, which refuse both.
std::string Param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

}  // namespace

std::optional<AdFailure> ParseAdFailure(std::string_view name) {
  for (const FailureName& f : kFailureNames) {
    if (f.name == name) return f.failure;
  }
  return std::nullopt;
}

std::string_view AdFailureName(AdFailure failure) {
  for (const FailureName& f : kFailureNames) {
    if (f.failure == failure) return f.name;
  }
  return "?";
}

AdsModule::AdsModule(AdsModuleOptions options)
    : options_(options),
      primaryPng_(MakeCreativePng({40, 170, 255}, {20, 40, 120})),
      secondaryPng_(MakeCreativePng({255, 150, 60}, {140, 30, 80})),
      hugePng_(EncodeRgbPng(kHugeSide, 2, [](int, int) {
        return PngRgb{0, 0, 0};
      })) {}

// Stop wakes held requests but does not wait for them. The handlers use this object, so they must
// have ended before it is destroyed.
AdsModule::~AdsModule() {
  Stop();
}

// The flag is set under the mutex so that a request about to wait cannot miss the wake-up. It is
// not cleared here, so later waits end at once.
void AdsModule::Stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  stopped_.notify_all();
}

// True when the whole time passed, false when Stop cut it short. The mutex is released during the
// wait, so other requests go on. Without a latency the answer is true even after Stop.
bool AdsModule::Hold(int ms) {
  if (ms <= 0) return true;
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

// Takes no lock: the caller holds the mutex for as long as it uses the pointer, which leads into
// the live options.
AdNetworkSettings* AdsModule::Find(std::string_view network) {
  if (network == kPrimary) return &options_.primary;
  if (network == kSecondary) return &options_.secondary;
  return nullptr;
}

bool AdsModule::SetNetwork(std::string_view network, const AdNetworkSettings& settings) {
  std::lock_guard lock(mutex_);
  AdNetworkSettings* at = Find(network);
  if (!at) return false;
  *at = settings;
  return true;
}

std::optional<AdNetworkSettings> AdsModule::Network(std::string_view network) const {
  std::lock_guard lock(mutex_);
  AdNetworkSettings* at = const_cast<AdsModule*>(this)->Find(network);
  if (!at) return std::nullopt;
  return *at;
}

// Counts requests that passed the shared step and named a unit, including those answered with no
// fill or broken JSON; 0 for an unknown network.
int AdsModule::RewardedRequests(std::string_view network) const {
  std::lock_guard lock(mutex_);
  return network == kPrimary ? primaryRequests_ : network == kSecondary ? secondaryRequests_ : 0;
}

void AdsModule::SetOrigin(std::string origin) {
  std::lock_guard lock(mutex_);
  origin_ = std::move(origin);
}

void AdsModule::Register(httplib::SSLServer& server, const ObserveRequest& observe) {
  // Every route first finds its network and waits as that network waits.
  auto begin = [this, observe](const httplib::Request& req, httplib::Response& res,
                               const std::string& network) -> std::optional<AdNetworkSettings> {
    if (observe) observe(req);
    std::optional<AdNetworkSettings> settings = Network(network);
    if (!settings) {
      Refuse(res, 404, "Unknown ad network.");
      return std::nullopt;
    }
    if (!Hold(settings->latencyMs)) {
      Refuse(res, 503, "The ad server is stopping.");
      return std::nullopt;
    }
    // The latency has already passed here. The result of this second wait is not needed, as
    // running out and being stopped both end in the same 503.
    if (settings->failure == AdFailure::kSilent) {
      Hold(kSilentHoldMs);
      Refuse(res, 503, "The ad server is stopping.");
      return std::nullopt;
    }
    if (settings->failure == AdFailure::kError) {
      Refuse(res, 503, "The ad network is not available.");
      return std::nullopt;
    }
    return settings;
  };

  // The secondary network's start: it needs its application id and signature.
  server.Get("/ads/v1/init", [begin](const httplib::Request& req, httplib::Response& res) {
    // An empty result means the refusal is already written, so the route must return without
    // touching the response.
    if (!begin(req, res, Param(req, "network"))) return;
    if (Param(req, "app").empty() || Param(req, "signature").empty()) {
      return Refuse(res, 400, "An application id and signature are required.");
    }
    res.set_content(nlohmann::json{{"initialised", true}}.dump(), "application/json");
  });

  server.Get("/ads/v1/rewarded",
             [this, begin](const httplib::Request& req, httplib::Response& res) {
               const std::string network = Param(req, "network");
               std::optional<AdNetworkSettings> settings = begin(req, res, network);
               if (!settings) return;
               if (Param(req, "unit").empty()) return Refuse(res, 400, "A unit id is required.");
               int number = 0;
               {
                 std::lock_guard lock(mutex_);
                 // Unknown networks were refused above, so anything but the primary is the
                 // secondary. The number is taken under the lock, giving parallel requests
                 // different ones, and starts at 1.
                 number = ++(network == kPrimary ? primaryRequests_ : secondaryRequests_);
               }
               if (settings->failure == AdFailure::kBadJson) {
                 // Cut off after a key, so a client gets a JSON content type with a body that does
                 // not parse.
                 res.set_content("{\"fill\": true, \"image\": ", "application/json");
                 return;
               }
               if (!settings->fill || !Fills(settings->fillPercent, network, number)) {
                 res.set_content(nlohmann::json{{"fill", false}}.dump(), "application/json");
                 return;
               }
               std::string origin;
               {
                 std::lock_guard lock(mutex_);
                 origin = origin_;
               }
               nlohmann::json creative{
                   {"fill", true},
                   {"image", origin + "/ads/v1/creative/" + network + ".png"},
                   {"duration", settings->videoSeconds},
                   {"click", origin + "/ads/v1/landing/" + network},
                   {"reward", {{"type", "continue"}, {"amount", settings->rewardAmount}}},
               };
               res.set_content(creative.dump(), "application/json");
             });

  server.Get(R"(/ads/v1/creative/(primary|secondary)\.png)",
             [this, begin](const httplib::Request& req, httplib::Response& res) {
               const std::string network = req.matches[1];
               std::optional<AdNetworkSettings> settings = begin(req, res, network);
               if (!settings) return;
               // The picture failures act only here; the rewarded answer before them still offers
               // a normal fill.
               if (settings->failure == AdFailure::kNotPng) {
                 res.set_content("GIF89a\x01\x00\x01\x00 this is not a PNG", "image/gif");
               } else if (settings->failure == AdFailure::kHugePicture) {
                 res.set_content(hugePng_, "image/png");
               } else if (settings->largestPicture) {
                 std::lock_guard lock(mutex_);
                 // Encoded on first use and then kept. Holding the lock throughout stops two first
                 // requests from both encoding it, while other requests needing the mutex wait.
                 if (largestPng_.empty()) {
                   largestPng_ = EncodeRgbPng(kLargestWidth, kLargestHeight, [](int, int y) {
                     return PngRgb{static_cast<uint8_t>(y * 255 / kLargestHeight), 90, 200};
                   });
                 }
                 res.set_content(largestPng_, "image/png");
               } else {
                 res.set_content(network == kPrimary ? primaryPng_ : secondaryPng_, "image/png");
               }
             });

  // Skips the shared step, so the landing page opens without latency whatever failure is set.
  server.Get(R"(/ads/v1/landing/(primary|secondary))",
             [observe](const httplib::Request& req, httplib::Response& res) {
               if (observe) observe(req);
               res.set_content("<!doctype html><title>Advertiser</title><p>The " +
                                   std::string(req.matches[1]) +
                                   " network's advertiser page (local development).</p>",
                               "text/html");
             });
}

}  // namespace walletdev
