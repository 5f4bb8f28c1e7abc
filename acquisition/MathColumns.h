#pragma once
// The math channels as columns of the headless reading and log and as values of the network outputs:
// after the unit columns, one for each math channel, headed "Name/unit" ("Name" without a unit) and
// rounded to the channel's decimals; a gap is an empty field. Each thread that writes rows works them
// out with a MathColumns of its own (the compiled expressions keep their values in their own buffer).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ChannelUnit.h"
#include "MathChannel.h"

class ChannelTable;

// What the columns are made from: the inputs' conversions, whose values the expressions take, and
// the math channels' definitions; copied freely.
struct MathColumnsPlan {
  ChannelUnitTable inputs;
  std::vector<MathChannel> channels;
  std::vector<std::string> headings;
  std::vector<int> decimals;

  bool Empty() const { return channels.empty(); }
};
MathColumnsPlan MathColumnsOf(const ChannelTable& table);

class MathColumns {
 public:
  explicit MathColumns(const MathColumnsPlan& plan);

  const MathColumnsPlan& Plan() const { return plan_; }
  int Count() const { return static_cast<int>(plan_.channels.size()); }
  // The math channels' values for a reading's counts (counts[k] channel k + 1's millivolts): Count()
  // values, NaN for a gap.
  const double* Evaluate(std::span<const std::int32_t> counts);

 private:
  MathColumnsPlan plan_;
  std::unique_ptr<MathChannels> compiled_;
};
