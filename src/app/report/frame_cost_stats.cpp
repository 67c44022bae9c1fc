/*
 * Computes percentiles in two ways: exactly, by sorting a list, and approximately, from counts in
 * logarithmic buckets. Both turn the percentage into a fractional rank and blend the values at the
 * ranks on either side. The histogram files each cost through BucketOf and reads it back as its
 * bucket's middle.
 */
#include "app/report/frame_cost_stats.h"

#include <algorithm>
#include <cmath>

namespace app {

double Percentile(std::vector<double>& values, double percent) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double clamped = std::clamp(percent, 0.0, 100.0);
  // For {1, 2, 3, 4} at 50 percent the rank is 1.5, so the result lies halfway between 2 and 3:
  // 2.5.
  const double rank = clamped / 100.0 * static_cast<double>(values.size() - 1);
  const auto lower = static_cast<size_t>(std::floor(rank));
  const size_t upper = std::min(lower + 1, values.size() - 1);
  const double fraction = rank - static_cast<double>(lower);
  return values[lower] + (values[upper] - values[lower]) * fraction;
}

namespace {

// kBuckets divides by this, so it has to be defined first.
const double kLogRatio = std::log(FrameCostHistogram::kRatio);
// Bucket 0 holds costs under the minimum; the last one the maximum and above.
const size_t kBuckets =
    static_cast<size_t>(std::ceil(
        std::log(FrameCostHistogram::kMaxSeconds / FrameCostHistogram::kMinSeconds) / kLogRatio)) +
    2;

}  // namespace

FrameCostHistogram::FrameCostHistogram() : counts_(kBuckets, 0) {}

size_t FrameCostHistogram::BucketOf(double seconds) const {
  if (!(seconds >= kMinSeconds)) return 0;  // also NaN
  if (seconds >= kMaxSeconds) return kBuckets - 1;
  const auto step = static_cast<size_t>(std::log(seconds / kMinSeconds) / kLogRatio);
  // The cap keeps rounding just under kMaxSeconds from spilling into the last bucket.
  return std::min(step + 1, kBuckets - 2);
}

double FrameCostHistogram::MiddleOf(size_t bucket) const {
  if (bucket == 0) return 0.0;
  if (bucket == kBuckets - 1) return kMaxSeconds;
  // The middle is geometric: bucket 1 gives about 1.001 us, half a ratio step above the minimum.
  return kMinSeconds * std::exp((static_cast<double>(bucket - 1) + 0.5) * kLogRatio);
}

void FrameCostHistogram::Add(double seconds) {
  ++counts_[BucketOf(seconds)];
  ++count_;
}

double FrameCostHistogram::ValueAtRank(int64_t rank) const {
  int64_t seen = 0;
  for (size_t b = 0; b < counts_.size(); ++b) {
    seen += counts_[b];
    // Ranks count from 0: with counts 2, 0, 1, rank 1 falls in bucket 0 and rank 2 in bucket 2.
    if (seen > rank) return MiddleOf(b);
  }
  return MiddleOf(counts_.size() - 1);
}

double FrameCostHistogram::Percentile(double percent) const {
  if (count_ == 0) return 0.0;
  const double clamped = std::clamp(percent, 0.0, 100.0);
  const double rank = clamped / 100.0 * static_cast<double>(count_ - 1);
  const auto lower = static_cast<int64_t>(std::floor(rank));
  const int64_t upper = std::min(lower + 1, count_ - 1);
  const double fraction = rank - static_cast<double>(lower);
  const double low = ValueAtRank(lower);
  return low + (ValueAtRank(upper) - low) * fraction;
}

}  // namespace app
