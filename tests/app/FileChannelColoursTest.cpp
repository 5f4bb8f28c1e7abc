// A file's curves take the colours of the channels their columns were written from.
#include <gtest/gtest.h>

#include "ChannelPen.h"
#include "FileChannelColours.h"

namespace {

// Checks which pen colour each column of a file gets, given the names and units in a channel
// table. A column is matched to a channel by its name and unit together. Columns that match none
// take the colours left over, in palette order. ColoursOf turns short literals into the channel
// list that the function under test takes, and the test compares whole colour lists, so order and
// length count too.
struct Column {
  const char* name;
  const char* unit;
};

std::vector<TColor> ColoursOf(std::initializer_list<Column> columns, const ChannelTable& table) {
  std::vector<FileChannel> channels;
  for (const Column& column : columns)
    channels.push_back({QString::fromUtf8(column.name), QString::fromUtf8(column.unit)});
  return FileChannelColours(channels, table);
}

TEST(FileChannelColours, AColumnWrittenFromAChannelHasItsColourTheOthersTheFreeOnes) {
  ChannelUnitTable units;
  // Indexes here count from 0 but the ChN names count from 1: units[0] is channel 1, so both "Ch1"
  // in V and "Vorlauf" in °C must give pen[0].
  units[0] = {QStringLiteral("Vorlauf"), QString::fromUtf8("°C"), 100, 0};
  units[1] = {QStringLiteral("Kessel"), QString(), 1, 0};
  units[2] = {QStringLiteral("Ch5"), QStringLiteral("bar"), 2, 0};  // a name another channel's volts go by
  const ChannelTable table(units);
  const auto& pen = DefaultChannelPens;
  struct {
    const char* what;
    std::initializer_list<Column> columns;
    std::vector<TColor> colours;
  } cases[] = {
      {"a log of channels 3 and 8", {{"Ch3", "V"}, {"Ch8", "V"}}, {pen[2], pen[7]}},
      {"a channel's volts, whatever its name now, and its unit column",
       {{"Ch1", "V"}, {"Vorlauf", "°C"}},
       {pen[0], pen[0]}},
      {"a sigrok channel named as the window names it", {{"Kessel", "V"}, {"Ch4", "V"}}, {pen[1], pen[3]}},
      {"a volts column goes by its number, a unit column by its name",
       {{"Ch5", "V"}, {"Ch5", "bar"}},
       {pen[4], pen[2]}},
      {"another program's columns by their places",
       {{"A0", "V"}, {"A1", "V"}, {"temp", "°C"}},
       {pen[0], pen[1], pen[2]}},
      {"with the colours the written ones leave",
       {{"Ch1", "V"}, {"A0", "V"}, {"A1", "V"}},
       {pen[0], pen[1], pen[2]}},
      {"", {{"Ch2", "V"}, {"A0", "V"}, {"A1", "V"}}, {pen[1], pen[0], pen[2]}},
  };
  for (const auto& c : cases) EXPECT_EQ(ColoursOf(c.columns, table), c.colours) << c.what;

  // More columns than colours: the palette again, by place.
  const std::vector<TColor> many = ColoursOf({{"Ch8", "V"},
                                              {"a", "V"},
                                              {"b", "V"},
                                              {"c", "V"},
                                              {"d", "V"},
                                              {"e", "V"},
                                              {"f", "V"},
                                              {"g", "V"},
                                              {"h", "V"},
                                              {"i", "V"}},
                                             table);
  EXPECT_EQ(many[0], pen[7]);
  // Ch8 has already taken pen[7], so a to g, at places 1 to 7, get pen[0] to pen[6]; the end
  // iterators are exclusive.
  EXPECT_EQ(std::vector<TColor>(many.begin() + 1, many.begin() + 8),
            std::vector<TColor>(pen.begin(), pen.begin() + 7));
  // All eight pens are used by now, so h at place 8 starts over at pen[0] and i at place 9 gets
  // pen[1].
  EXPECT_EQ(many[8], pen[0]);
  EXPECT_EQ(many[9], pen[1]);
}

}  // namespace
