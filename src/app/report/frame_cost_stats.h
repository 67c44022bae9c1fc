#pragma once
// Order statistics of per-frame costs: the median and upper percentiles the
// run report and the frame benchmark print.
#include <vector>

namespace app {

/// The `percent` (0..100) percentile of `values`, interpolating linearly
/// between the two nearest ranks (the median of an even count is the mean of
/// the middle two). 0 for an empty list. Sorts `values`.
double Percentile(std::vector<double>& values, double percent);

}  // namespace app
