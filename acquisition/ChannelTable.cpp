#include "ChannelTable.h"

#include "ChannelUnits.h"

QString Channel::Name() const {
  return name.isEmpty() ? QString::fromStdString(VoltsName(number)) : name;
}

QString Channel::Unit() const {
  return HasUnit() ? unit : QStringLiteral("V");
}

int Channel::Decimals() const {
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
}

ChannelTable::ChannelTable(const ChannelUnitTable& units, QObject* parent) : ChannelTable(parent) {
  SetUnits(units);
}

ChannelUnitTable ChannelTable::Units() const {
  ChannelUnitTable units;
  for (int input = 0; input < ChannelCount; ++input) units[input] = channels_[input];
  return units;
}

void ChannelTable::SetUnits(const ChannelUnitTable& units) {
  if (units == Units()) return;
  for (int input = 0; input < ChannelCount; ++input)
    static_cast<ChannelUnit&>(channels_[input]) = units[input];
  emit Changed();
}

void ChannelTable::SetShown(int number, bool shown) {
  Channel& channel = channels_[static_cast<std::size_t>(number - 1)];
  if (channel.shown == shown) return;
  channel.shown = shown;
  emit ShownChanged();
}

const Channel* ChannelTable::WrittenFrom(const QString& name, const QString& unit) const {
  if (unit == QLatin1String("V") && name.size() == 3 && name.startsWith(QLatin1String("Ch"))) {
    const int number = name[2].digitValue();
    if (number >= 1 && number <= ChannelCount) return &Numbered(number);
  }
  for (const Channel& channel : channels_)
    if (channel.Name() == name) return &channel;
  return nullptr;
}

std::vector<UnitColumn> UnitColumns(const ChannelTable& table, const std::vector<int>& channels) {
  std::vector<UnitColumn> columns;
  for (const int number : channels) {
    const Channel& channel = table.Numbered(number);
    if (!channel.HasUnit()) continue;
    columns.push_back({number, (channel.Name() + QLatin1Char('/') + channel.unit).toStdString(),
                       channel.factor, channel.offset, UnitDecimals(channel.factor)});
  }
  return columns;
}
