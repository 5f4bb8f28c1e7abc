#pragma once
// The channels as the window's views, the files written and the headless log know them: one table
// of channels, each with its number, its name, unit and conversion (ChannelUnit.h), its colour and
// whether the time page draws it. The box's eight inputs come first, channel k + 1 converting input
// k's readings; the math channels (MathChannel.h), worked out from the inputs and the math channels
// before them, come after them as channels 9 on, and the views that walk the table's channels show
// them as they show an input. The inputs' names, units and conversions are what the settings file's
// [Kanaele] keeps (ChannelUnits.h), the math channels what [Rechenkanaele] keeps
// (MathChannelSettings.h); the colours start as the palette below, and every channel starts shown.

#include <QObject>
#include <QString>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "ChannelUnit.h"
#include "CsvFormat.h"
#include "MathChannel.h"
#include "Readings.h"

// A colour as red, green and blue; the views turn it into what they draw with.
struct ChannelColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const ChannelColour&) const = default;
};

// The channels' colours as they start: the Okabe–Ito palette, which stays apart under the common
// colour-vision deficiencies, lightened where it fell below a 4.5:1 contrast against the diagrams'
// dark green ground (black became white).
inline constexpr ChannelColour DefaultChannelColours[] = {
    {230, 159, 0},    // orange
    {86, 180, 233},   // sky blue
    {40, 220, 180},   // bluish green
    {240, 228, 66},   // yellow
    {130, 170, 255},  // blue
    {255, 120, 70},   // vermilion
    {230, 150, 200},  // reddish purple
    {255, 255, 255},  // white, for Okabe–Ito's black
};
inline constexpr int DefaultChannelColourCount = std::size(DefaultChannelColours);

struct Channel : ChannelUnit {
  int number = 1;        // 1 to 8 for the inputs, 9 on for the math channels
  int input = 0;         // the box's input (0 to 7) whose readings the channel converts
  int math = -1;         // a math channel's index among them; -1 for an input
  int mathDecimals = 3;  // a math channel's: the most its sources have
  ChannelColour colour;
  bool shown = true;

  bool Derived() const { return math >= 0; }
  QString Name() const;  // "Vorlauf", or "Ch3"
  QString Unit() const;  // "°C", or "V" for an input without a unit; a math channel's own
  // What it shows for volts: in its unit, or the volts themselves without one.
  double Value(double volts) const { return HasUnit() ? ChannelUnit::Value(volts) : volts; }
  int Decimals() const;  // 3 for volts
  // The value with its unit in the process locale: "21,4 °C" under German settings, "2,500 V".
  QString Text(double volts) const;
  // Its value in volts in a reading of the eight inputs.
  double Volts(const TChannelValues& counts) const { return CountsToVolts(counts[input]); }
  bool operator==(const Channel&) const = default;
};

// The model the views ask and follow.
class ChannelTable : public QObject {
  Q_OBJECT

 public:
  // The eight inputs in volts without names, in the palette's colours, all shown.
  explicit ChannelTable(QObject* parent = nullptr);
  // With the inputs' names, units and conversions.
  explicit ChannelTable(const ChannelUnitTable& units, QObject* parent = nullptr);

  // The inputs, then the math channels.
  const std::vector<Channel>& Channels() const { return channels_; }
  // The box's eight inputs alone.
  std::span<const Channel> Inputs() const { return {channels_.data(), ChannelCount}; }
  // By its number; the inputs are 1 to 8.
  const Channel& Numbered(int number) const { return channels_[static_cast<std::size_t>(number - 1)]; }

  // The inputs' names, units and conversions, as the settings file keeps them.
  ChannelUnitTable Units() const;
  // Emits Changed when they differ.
  void SetUnits(const ChannelUnitTable& units);
  // The math channels as defined, and compiled against the inputs' names (what is wrong with each).
  const std::vector<MathChannel>& MathDefinitions() const { return math_->Definitions(); }
  const MathChannels& Math() const { return *math_; }
  // Emits Changed when they differ. A definition with a problem is kept, as a channel of gaps.
  void SetMathChannels(const std::vector<MathChannel>& channels);
  // Every channel's value in its unit for a reading of the inputs, by number less one: an input's
  // converted volts, a math channel's value, NaN where it is a gap. From the table's own thread.
  void Values(const TChannelValues& counts, std::vector<double>& values) const;

  // Emits ShownChanged when it differs.
  void SetShown(int number, bool shown);

  // The channel a file's column of values was written from, by its name and unit: "Ch3" in volts is
  // input 3's volts, whatever its name now; any other name is that of the channel it names
  // ("Vorlauf" in °C, a unit column; "Kessel" in volts, a sigrok channel). None for a name the
  // table does not hold, such as another program's.
  const Channel* WrittenFrom(const QString& name, const QString& unit) const;

 signals:
  // A channel's name, unit or conversion.
  void Changed();
  // Which channels the time page draws.
  void ShownChanged();

 private:
  void CompileMath(const std::vector<MathChannel>& definitions);

  std::vector<Channel> channels_;
  std::unique_ptr<MathChannels> math_;  // its values are worked out in its own buffer
};

// The inputs' names as the math channels' expressions name them, index k for channel k + 1; an
// empty name for an input without one.
std::array<QString, 8> InputNames(const ChannelUnitTable& units);

// The settings file's inputs' names, units and conversions (ChannelUnits.h) into table, then, unless
// withMath is false, its math channels (MathChannelSettings.h) compiled against those names. What is
// wrong with the file is said on messages.
void ReadChannelSettings(ChannelTable& table, const QString& fileName, std::ostream& messages,
                         bool withMath = true);

// The unit columns of a file for the chosen channels that have a unit, in their order: "Vorlauf/°C".
std::vector<UnitColumn> UnitColumns(const ChannelTable& table, const std::vector<int>& channels);
