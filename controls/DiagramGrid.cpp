/*
 * Steps from an axis's minimum to its grid values, stopping at a limit or cap.
 */
#include "DiagramGrid.h"

#include <cstddef>

std::vector<double> GridValues(double min, double max, double step) {
  std::vector<double> values;
  const double limit = max + 0.01 * max;
  // 0 to 100 by 10 has limit 101 and gives 11 values; NaN bounds give none.
  for (double v = min; v <= limit && values.size() < static_cast<std::size_t>(kMaxGridLines); v += step)
    values.push_back(v);
  return values;
}
