/*
 * Builds the math columns' headings and decimals from the channel table, and turns a reading's
 * counts into inputs for the compiled expressions.
 */
#include "MathColumns.h"

#include "ChannelTable.h"
#include "Readings.h"

MathColumnsPlan MathColumnsOf(const ChannelTable& table) {
  MathColumnsPlan plan{table.Units(), table.MathDefinitions(), {}, {}};
  // Takes the derived channels in table order; a heading reads "Spreizung/K".
  for (const Channel& channel : table.Channels()) {
    if (!channel.Derived()) continue;
    std::string heading = channel.Name().toStdString();
    if (!channel.unit.isEmpty()) heading += '/' + channel.unit.toStdString();
    plan.headings.push_back(std::move(heading));
    plan.decimals.push_back(channel.Decimals());
  }
  return plan;
}

MathColumns::MathColumns(const MathColumnsPlan& plan)
    : plan_(plan), compiled_(std::make_unique<MathChannels>(InputNames(plan.inputs), plan.channels)) {}

// Needs at least eight counts. Inputs without a unit enter as volts.
const double* MathColumns::Evaluate(std::span<const std::int32_t> counts) {
  std::array<double, 8> inputs;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const ChannelUnit& unit = plan_.inputs[k];
    const double volts = CountsToVolts(counts[k]);
    inputs[k] = unit.HasUnit() ? unit.Value(volts) : volts;
  }
  return compiled_->Evaluate(inputs);
}
