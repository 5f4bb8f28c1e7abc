/*
 * Keeps the eight inputs and the math channels in one vector, where the channel numbered n is at
 * index n - 1. The setters compare first and emit only on a difference; a change of units or
 * definitions goes through CompileMath, which rebuilds the math channels behind the inputs. Values
 * then converts a reading's inputs and works out the math channels from the converted values. The
 * functions at the end fill a table from the settings file and derive a file's unit columns from
 * it.
 */
#include "ChannelTable.h"

#include "ChannelUnits.h"
#include "MathChannelSettings.h"

QString Channel::Name() const {
  return name.isEmpty() ? QString::fromStdString(VoltsName(number)) : name;
}

QString Channel::Unit() const {
  // A math channel gives its own unit even when that is empty; the fallback to volts is for inputs
  // only.
  if (Derived()) return unit;
  return HasUnit() ? unit : QStringLiteral("V");
}

int Channel::Decimals() const {
  if (Derived()) return mathDecimals;
  return HasUnit() ? UnitDecimals(factor) : 3;
}

QString Channel::Text(double volts) const {
  return ValueText(*this, volts);
}

ChannelTable::ChannelTable(QObject* parent) : QObject(parent) {
  for (int input = 0; input < ChannelCount; ++input) {
    Channel channel;
    channel.number = input + 1;
    channel.input = input;
    channel.colour = DefaultChannelColours[input % DefaultChannelColourCount];
    channels_.push_back(channel);
  }
  // Compiling an empty list makes math_ non-null from here on, which the setters and Values rely
  // on.
  CompileMath({});
}

ChannelTable::ChannelTable(const ChannelUnitTable& units, QObject* parent) : ChannelTable(parent) {
  SetUnits(units);
}

ChannelUnitTable ChannelTable::Units() const {
  ChannelUnitTable units;
  // Copies just the ChannelUnit part of each channel; number, colour and visibility stay behind.
  for (int input = 0; input < ChannelCount; ++input) units[input] = channels_[input];
  return units;
}

void ChannelTable::SetUnits(const ChannelUnitTable& units) {
  if (units == Units()) return;
  // Assigning through the base class leaves number, input, colour and shown as they were.
  for (int input = 0; input < ChannelCount; ++input)
    static_cast<ChannelUnit&>(channels_[input]) = units[input];
  CompileMath(math_->Definitions());  // the names they refer to may have changed
  emit Changed();
}

void ChannelTable::SetMathChannels(const std::vector<MathChannel>& channels) {
  if (channels == math_->Definitions()) return;
  CompileMath(channels);
  emit Changed();
}

void ChannelTable::CompileMath(const std::vector<MathChannel>& definitions) {
  // A copy: definitions may be the compiled form's own, which is replaced here.
  const std::vector<MathChannel> kept = definitions;
  // Takes the names from channels_, so SetUnits has to store new units before it calls this.
  math_ = std::make_unique<MathChannels>(InputNames(Units()), kept);
  std::vector<bool> shown;
  // Visibility is carried over by position: the new channel 10 takes the flag of the old channel
  // 10, and one beyond the old count starts shown.
  for (std::size_t k = ChannelCount; k < channels_.size(); ++k) shown.push_back(channels_[k].shown);
  channels_.resize(ChannelCount);
  for (int m = 0; m < math_->Count(); ++m) {
    const MathChannel& definition = kept[static_cast<std::size_t>(m)];
    Channel channel;
    channel.number = ChannelCount + 1 + m;
    channel.math = m;
    channel.name = definition.name;
    channel.unit = definition.unit;
    // The palette has eight colours and starts over: channel 9 gives (9 - 1) % 8 = 0, the colour
    // of channel 1.
    channel.colour = DefaultChannelColours[(channel.number - 1) % DefaultChannelColourCount];
    channel.shown = static_cast<std::size_t>(m) < shown.size() ? shown[static_cast<std::size_t>(m)] : true;
    channel.mathDecimals = 0;
    // Sources are channel numbers and may name earlier math channels, which are already in
    // channels_ because each is appended before the next is handled. Sources with 1 and 3 decimals
    // give 3.
    for (const int source : math_->Sources()[static_cast<std::size_t>(m)])
      channel.mathDecimals =
          std::max(channel.mathDecimals, channels_[static_cast<std::size_t>(source - 1)].Decimals());
    if (math_->Sources()[static_cast<std::size_t>(m)].empty()) channel.mathDecimals = 3;
    channels_.push_back(channel);
  }
}

void ChannelTable::Values(const TChannelValues& counts, std::vector<double>& values) const {
  values.resize(channels_.size());
  std::array<double, ChannelCount> inputs;
  for (int k = 0; k < ChannelCount; ++k) {
    const Channel& channel = channels_[static_cast<std::size_t>(k)];
    // The same converted value goes to the caller and to the math expressions, which therefore
    // reckon in an input's unit, not in its volts.
    inputs[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)] =
        channel.Value(channel.Volts(counts));
  }
  const double* math = math_->Evaluate(inputs);
  std::copy(math, math + math_->Count(), values.begin() + ChannelCount);
}

std::array<QString, 8> InputNames(const ChannelUnitTable& units) {
  std::array<QString, 8> names;
  for (std::size_t k = 0; k < names.size(); ++k) names[k] = units[k].name;
  return names;
}

void ChannelTable::SetShown(int number, bool shown) {
  // The number is not checked; it must be between 1 and the count of channels.
  Channel& channel = channels_[static_cast<std::size_t>(number - 1)];
  if (channel.shown == shown) return;
  channel.shown = shown;
  emit ShownChanged();
}

const Channel* ChannelTable::WrittenFrom(const QString& name, const QString& unit) const {
  if (unit == QLatin1String("V") && name.size() == 3 && name.startsWith(QLatin1String("Ch"))) {
    // digitValue is -1 for a character that is no digit, so "Chx" falls through to the search by
    // name, as "Ch9" does.
    const int number = name[2].digitValue();
    if (number >= 1 && number <= ChannelCount) return &Numbered(number);
  }
  // The unit plays no part here, and of several channels with the same name the first wins.
  for (const Channel& channel : channels_)
    if (channel.Name() == name) return &channel;
  return nullptr;
}

void ReadChannelSettings(ChannelTable& table, const QString& fileName, std::ostream& messages,
                         bool withMath) {
  // The units come first because the math expressions are compiled against the inputs' names.
  table.SetUnits(ReadChannelUnits(fileName, messages).table);
  if (withMath)
    table.SetMathChannels(ReadMathChannels(fileName, InputNames(table.Units()), messages).channels);
}

std::vector<UnitColumn> UnitColumns(const ChannelTable& table, const std::vector<int>& channels) {
  std::vector<UnitColumn> columns;
  for (const int number : channels) {
    const Channel& channel = table.Numbered(number);
    // A channel without a unit gets no column, so the result can be shorter than the list asked
    // for.
    if (!channel.HasUnit()) continue;
    columns.push_back({number, (channel.Name() + QLatin1Char('/') + channel.unit).toStdString(),
                       channel.factor, channel.offset, UnitDecimals(channel.factor)});
  }
  return columns;
}
