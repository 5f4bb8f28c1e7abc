#include "UnitAxis.h"

#include <cmath>
#include <utility>

#include "AxisRange.h"
#include "ChannelTable.h"

UnitAxisRange UnitAxis(const Channel& channel) {
  constexpr double kAxisVolts = 4;
  if (!channel.HasUnit()) return {0, kAxisVolts, 0};
  double low = channel.Value(0), high = channel.Value(kAxisVolts);
  if (low > high) std::swap(low, high);
  const double step = RoundStep((high - low) / 10);  // 1, 2 or 5 times a power of ten
  // The small allowance keeps an end that is a whole number of steps, but for a rounding error,
  // where it is.
  return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}
