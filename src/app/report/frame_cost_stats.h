#pragma once
// Order statistics of per-frame costs: the median and upper percentiles the
// run report and the frame benchmark print.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

/// The `percent` (0..100) percentile of `values`, interpolating linearly
/// between the two nearest ranks (the median of an even count is the mean of
/// the middle two). 0 for an empty list. Sorts `values`.
double Percentile(std::vector<double>& values, double percent);

/// Frame costs of a run of any length in a fixed amount of memory: counts in
/// logarithmic buckets 0.2% wide from 1 us to 10 s (shorter costs count as 0,
/// longer ones as 10 s). A game left running for hours keeps no list that
/// grows with every frame. Percentiles interpolate like `Percentile`, between
/// the middles of the buckets holding the two nearest ranks, so they are
/// within 0.1% of the exact figure.
class FrameCostHistogram {
 public:
  static constexpr double kMinSeconds = 1e-6;
  static constexpr double kMaxSeconds = 10.0;
  static constexpr double kRatio = 1.002;

  FrameCostHistogram();
  void Add(double seconds);
  int64_t Count() const { return count_; }
  /// The `percent` (0..100) percentile in seconds; 0 when empty.
  double Percentile(double percent) const;

 private:
  size_t BucketOf(double seconds) const;
  double MiddleOf(size_t bucket) const;
  /// The middle of the bucket holding the `rank`-th smallest cost (from 0).
  double ValueAtRank(int64_t rank) const;

  std::vector<uint32_t> counts_;
  int64_t count_ = 0;
};

}  // namespace app
