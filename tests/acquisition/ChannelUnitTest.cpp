// Channel names and units: the conversion, the numbers people type, the refusals and the settings
// file's section. Run in a German session (LANG=de_DE.UTF-8), whose decimal comma the texts shown
// take and the settings file does not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <sstream>

#include "ChannelTable.h"
#include "ChannelUnits.h"
#include "Profile.h"
#include "TempDirectory.h"

using ::testing::HasSubstr;

namespace {

// Takes plain literals and decodes them as UTF-8, so units such as "°C" or "m³/h" and names with
// umlauts can stand in the tables below. The name comes first, then the unit; an empty string
// stands for either one left out.
ChannelUnit Unit(const char* name, const char* unit, double factor, double offset) {
  return {QString::fromUtf8(name), QString::fromUtf8(unit), factor, offset};
}

// A value is volts times factor plus offset. Two points give the line through them: 0.5 V for 0
// and 4.5 V for 10 make the factor 10 / 4 = 2.5 and the offset -1.25, so 2.5 V reads 6.25 - 1.25 =
// 5. The order of the points does not matter. The last case rounds to zero at three decimals and
// must then lose its minus sign.
TEST(ChannelUnit, ConversionByFactorAndOffsetOrByTwoPoints) {
  struct {
    const char* what;
    std::optional<LinearConversion> line;
    double volts;
    double value;
    const char* text;  // as shown, in the German session
  } cases[] = {
      {"10 mV per degree", LinearConversion{100, 0}, 0.214, 21.4, "21,4 °C"},
      {"offset only", LinearConversion{1, -0.5}, 2.5, 2.0, "2,000 °C"},
      {"negative factor", LinearConversion{-2, 10}, 4.095, 1.81, "1,810 °C"},
      {"0.5–4.5 V for 0–10 bar", ConversionFromPoints(0.5, 0, 4.5, 10), 2.5, 5.0, "5,000 °C"},
      {"points in falling order", ConversionFromPoints(4, -40, 0, 120), 1, 80, "80,00 °C"},
      {"a 1:10 divider", ConversionFromPoints(0, 0, 2.4, 24), 2.4, 24, "24,00 °C"},
      {"a small value below zero", LinearConversion{1, -0.0004}, 0, -0.0004, "0,000 °C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The optional is dereferenced on the next line, so a missing line has to end the test here
    // instead of merely being noted.
    ASSERT_TRUE(c.line);
    const ChannelUnit unit{QString(), QStringLiteral("°C"), c.line->factor, c.line->offset};
    EXPECT_NEAR(unit.Value(c.volts), c.value, 1e-9);
    EXPECT_EQ(ValueText(unit, c.volts), QString::fromUtf8(c.text));
  }
  EXPECT_FALSE(ConversionFromPoints(1.5, 0, 1.5, 10));  // two equal voltages make no line
  EXPECT_EQ(ValueText(ChannelUnit{}, 2.5), "2,500 V");  // no unit: volts
}

// One count is a thousandth of a volt, so it moves the value by factor / 1000, and the decimals
// are just enough to show that step: 100 gives 0.1 and one decimal, 2.5 gives 0.0025 and three.
// The sign of the factor plays no part, and steps of 1 or more need no decimals, so 1e6 gives 0
// and not a negative number.
TEST(ChannelUnit, DecimalsAsFineAsOneCount) {
  const std::pair<double, int> cases[] = {{1, 3},  {100, 1},  {1000, 0},  {1e6, 0}, {2.5, 3},
                                          {10, 2}, {-100, 1}, {0.001, 6}, {1e-6, 9}};
  for (const auto& [factor, decimals] : cases) EXPECT_EQ(UnitDecimals(factor), decimals) << factor;
}

// ParseDecimal gets no locale: comma and point are both decimal marks, so "1,000" is 1 here and
// not a thousand. Blanks around the number are ignored.
TEST(ChannelUnit, NumbersWithACommaOrAPoint) {
  const std::pair<const char*, double> taken[] = {{"1,5", 1.5}, {"1.5", 1.5}, {"-0,25", -0.25},
                                                  {" 2 ", 2},   {"+3", 3},    {"1e3", 1000},
                                                  {"0", 0},     {",5", 0.5},  {"1,000", 1}};
  for (const auto& [text, value] : taken) {
    const ParsedNumber parsed = ParseDecimal(QString::fromUtf8(text));
    ASSERT_TRUE(parsed.value) << text << ": " << parsed.error.toStdString();
    EXPECT_DOUBLE_EQ(*parsed.value, value) << text;
  }
  // Mixed marks get a reason of their own, while the same mark twice is simply not a number. Blank
  // text is reported as missing, and "inf" and "nan" as not finite. For "1e999" only the start of
  // the message is given, so this row leaves open which of the reasons it gets.
  const std::pair<const char*, const char*> refused[] = {
      {"1,5.3", "„1,5.3“ ist keine Zahl (Dezimalkomma oder Dezimalpunkt, nicht beide)"},
      {"", "es fehlt eine Zahl"},
      {"  ", "es fehlt eine Zahl"},
      {"abc", "„abc“ ist keine Zahl"},
      {"1,5,3", "„1,5,3“ ist keine Zahl"},
      {"12 V", "„12 V“ ist keine Zahl"},
      {"inf", "„inf“ ist keine endliche Zahl"},
      {"nan", "„nan“ ist keine endliche Zahl"},
      {"1e999", "„1e999“ ist keine"},
  };
  for (const auto& [text, error] : refused) {
    const ParsedNumber parsed = ParseDecimal(QString::fromUtf8(text));
    EXPECT_FALSE(parsed.value) << text;
    EXPECT_THAT(parsed.error.toStdString(), HasSubstr(error)) << text;
  }
}

// Typed under a locale's settings: a mark that may be its thousands separator, before three digits,
// leaves the number's value open and is refused; everything else reads as ParseDecimal reads it.
TEST(ChannelUnit, TypedNumbersWhoseValueTheThousandsSeparatorLeavesOpenAreRefused) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const QLocale french(QLocale::French, QLocale::France);  // groups with a narrow space
  // A mark is ambiguous only where it could close a group of thousands: one to three digits before
  // it, not a lone 0, and exactly three after it. So in English "1,000" is refused, but "0,500",
  // "1234,567" and "1,0000" are decimals. In French neither comma nor point groups digits, so both
  // are read.
  const struct {
    // QLocale::c() returns a temporary. Bound to this reference by brace initialisation of the
    // aggregate, it lives as long as the array; giving the struct a constructor would end that and
    // leave the reference dangling.
    const QLocale& locale;
    const char* text;
    std::optional<double> value;  // empty: refused
  } cases[] = {
      {english, "1,000", std::nullopt},
      {english, "-12,500", std::nullopt},
      {english, " 100,000 ", std::nullopt},
      {english, "1.000", 1},
      {english, "1,5", 1.5},
      {english, "0,500", 0.5},
      {english, "1234,567", 1234.567},
      {english, "1,0000", 1},
      {german, "1.000", std::nullopt},
      {german, "+2.500", std::nullopt},
      {german, "1,000", 1},
      {german, "2.5", 2.5},
      {french, "1,000", 1},
      {french, "1.000", 1},
      {QLocale::c(), "1,000", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.text);
    const ParsedNumber parsed = ParseTypedNumber(QString::fromUtf8(c.text), c.locale);
    EXPECT_EQ(parsed.value, c.value) << parsed.error.toStdString();
  }
  // The message offers both readings in a form that this locale accepts: without any mark for the
  // thousands, and with the locale's own decimal mark for the fraction. The sign is kept in both,
  // as the German case shows.
  EXPECT_EQ(ParseTypedNumber(QStringLiteral("1,000"), english).error,
            "„1,000“ ist mehrdeutig (Tausendertrennzeichen oder Dezimalzeichen?): „1000“ oder „1.000“ "
            "schreiben");
  EXPECT_EQ(ParseTypedNumber(QStringLiteral("-1.250"), german).error,
            "„-1.250“ ist mehrdeutig (Tausendertrennzeichen oder Dezimalzeichen?): „-1250“ oder „-1,250“ "
            "schreiben");
  EXPECT_EQ(ParseTypedNumber(QStringLiteral("abc"), german).error, "„abc“ ist keine Zahl");
}

TEST(ChannelUnit, EntriesThatMakeNoConversionAreRefusedByField) {
  const QString longUnit(200, QLatin1Char('m'));
  // Just one character over the limit, so the check is tried at its edge. The message expected
  // below also ties the constant to 24.
  const QString longName(kChannelNameLimit + 1, QLatin1Char('n'));
  struct {
    ChannelUnit unit;
    ChannelField field;
    const char* reason;
  } cases[] = {
      {Unit("Vorlauf", "°C", 0, 5), ChannelField::Factor, "der Faktor darf nicht 0 sein"},
      {{QString(), longUnit, 1, 0},
       ChannelField::Unit,
       "die Einheit darf höchstens 16 Zeichen lang sein, hat aber 200"},
      {{longName, QStringLiteral("V"), 1, 0}, ChannelField::Name, "der Name darf höchstens 24 Zeichen"},
      {Unit("Kessel, oben", "°C", 1, 0), ChannelField::Name, "weder Komma, Semikolon"},
      {Unit("Kessel", "\"C", 1, 0), ChannelField::Unit, "Anführungszeichen"},
      {Unit("Kessel", "°C\n", 1, 0), ChannelField::Unit, "Steuerzeichen"},
      {Unit("Vorlauf/Rücklauf", "°C", 1, 0), ChannelField::Name, "keinen Schrägstrich"},
      {Unit("", "V", 10, 0), ChannelField::Name, "Werte in V brauchen einen eigenen Namen"},
      {Unit("Ch2", "V", 10, 0), ChannelField::Name, "wie eine der Volt-Spalten (Ch1/V … Ch8/V)"},
      {Unit("Kessel", "°C", 1e7, 0), ChannelField::Factor, "zwischen 0,000001 und 1.000.000"},
      {Unit("Kessel", "°C", -1e-7, 0), ChannelField::Factor, "zwischen"},
      {Unit("Kessel", "°C", 1, -2e9), ChannelField::Offset, "höchstens 1.000.000.000"},
  };
  // Each entry breaks one rule, and the field reported must be the one at fault. Name and unit
  // become a column heading in the log's CSV header, where a comma, semicolon or line break would
  // tear the heading apart. A unit of V without a name, or with a name like Ch2, would repeat the
  // heading of a volts column.
  for (const auto& c : cases) {
    const auto problem = CheckChannelUnit(c.unit);
    ASSERT_TRUE(problem) << c.reason;
    EXPECT_EQ(problem->field, c.field) << c.reason;
    EXPECT_THAT(problem->reason.toStdString(), HasSubstr(c.reason));
  }
  EXPECT_EQ(ChannelProblemText(3, {ChannelField::Factor, QStringLiteral("x")}), "Kanal 3, Faktor: x");
  // The limits themselves are still allowed: a factor of 1e-6, an offset of 1e9 and a unit of 16
  // characters. Ch9 passes because the volts columns end at Ch8, and mV needs no name because its
  // heading differs from the one in V.
  for (const ChannelUnit& sound :
       {ChannelUnit{}, Unit("Vorlauf", "°C", -100, 5), Unit("", "m³/h", 1e-6, 1e9), Unit("Netz", "V", 10, 0),
        Unit("Ch9", "V", 10, 0), Unit("", "mV", 1000, 0),
        ChannelUnit{QStringLiteral("Druck"), QString(16, QLatin1Char('b')), 2.5, -1.25}})
    EXPECT_FALSE(CheckChannelUnit(sound)) << sound.unit.toStdString();
}

// The table is indexed from 0 but channels are numbered from 1, so table[3] is channel 4. Columns
// follow the order asked for: of 2, 4, 1 the first has no unit and drops out, leaving 4 and then
// 1. A channel without a name is headed by its number.
TEST(ChannelUnit, UnitColumnsOfTheChosenChannelsThatHaveAUnit) {
  ChannelUnitTable table;
  table[0] = Unit("Vorlauf", "°C", 100, 0);
  table[1] = Unit("Kessel", "", 2, 0);  // a name alone makes no column
  table[3] = Unit("", "bar", 2.5, -1.25);
  const ChannelTable channels(table);
  const std::vector<UnitColumn> columns = UnitColumns(channels, {2, 4, 1});
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].channel, 4);
  EXPECT_EQ(columns[0].heading, "Ch4/bar");
  EXPECT_EQ(columns[0].decimals, 3);
  EXPECT_EQ(columns[1].heading, "Vorlauf/°C");
  EXPECT_EQ(columns[1].decimals, 1);
  EXPECT_TRUE(UnitColumns(channels, {2, 3}).empty());
}

// Points the configuration directory at a temporary one, so that the tests neither read nor change
// the user's own settings. GoogleTest builds a new fixture for each test, so each starts with an
// empty directory and no messages.
class ChannelUnitsSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(directory.Path().string()));
  }
  // A variable that was unset comes back as an empty one, which the XDG rules treat alike.
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

  // Messages add up in the stream over several calls; a test that counts them has to empty it
  // before each reading.
  ChannelUnitsReading Read() { return ReadChannelUnits(QStringLiteral("MORLU812.INI"), messages); }

  TempDirectory directory;
  QByteArray saved;
  std::ostringstream messages;
};

TEST_F(ChannelUnitsSettings, WrittenBesideTheLiveViewsPeriodAndReadBack) {
  EXPECT_EQ(Read().table, ChannelUnitTable{});  // no file: no units, nothing said
  WriteAll(directory / "morlu812.ini", "; the box in the lab\n[Morlu812]\nTimer1=100\n\n[Other]\nKey=1\n");
  ChannelUnitTable table;
  table[0] = Unit("Vorlauf", "°C", 100, 0);
  table[2] = Unit("Druck", "bar", 2.5, -1.25);
  // A third has no finite decimal form, so it comes back equal only if enough digits are written.
  table[7] = Unit("", "W", 1.0 / 3.0, 0);
  // A false result means that the section was written.
  EXPECT_FALSE(WriteChannelUnits(table, QStringLiteral("MORLU812.INI")));
  // Written once more, the section is replaced where it stands, not added again.
  table[1] = Unit("Rücklauf", "°C", 100, -0.5);
  EXPECT_FALSE(WriteChannelUnits(table, QStringLiteral("MORLU812.INI")));

  const std::string text = ReadAll(directory / "morlu812.ini");  // found under another case, and kept
  EXPECT_TRUE(
      text.starts_with("; the box in the lab\n[Morlu812]\nTimer1=100\n\n[Other]\nKey=1\n\n[Kanaele]\n"))
      << text;
  // The offset has a decimal point although the session is German: the file must read the same
  // under any locale.
  EXPECT_THAT(text, HasSubstr("Name2=Rücklauf\nUnit2=°C\nFactor2=100\nOffset2=-0.5\n"));
  EXPECT_THAT(text, HasSubstr("Factor3=2.5\nOffset3=-1.25\n"));
  EXPECT_EQ(text.find("Name4"), std::string::npos);  // channels never set keep no keys
  // First and last find agree, so the section stands there once; that it stands there at all was
  // checked above.
  EXPECT_EQ(text.find("[Kanaele]"), text.rfind("[Kanaele]"));
  // The fallback is 20, so 100 can only come from the file: the foreign section survived both
  // writes and can still be read.
  EXPECT_EQ(ReadSettingsInt(QStringLiteral("Morlu812"), QStringLiteral("Timer1"), 20,
                            QStringLiteral("MORLU812.INI")),
            100);

  const ChannelUnitsReading back = Read();
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.table, table);  // 1/3 included: the shortest form that reads back the same
  EXPECT_EQ(messages.str(), "");
}

TEST_F(ChannelUnitsSettings, ADamagedSectionIsNoUnitsAndSaidOnce) {
  // A faultless channel 1 goes before each damaged channel 2, so an empty table shows that one bad
  // entry discards the whole section.
  const std::string sound = "Name1=Vorlauf\nUnit1=°C\nFactor1=100\nOffset1=0\n";
  struct {
    std::string section;
    const char* problem;
  } cases[] = {
      {"Name2=Kessel\nUnit2=°C\nFactor2=0\nOffset2=0\n", "Kanal 2, Faktor: der Faktor darf nicht 0 sein"},
      {"Name2=Kessel\nUnit2=°C\nFactor2=viel\nOffset2=0\n", "Kanal 2, Faktor: „viel“ ist keine Zahl"},
      {"Name2=Kessel\nUnit2=°C\nFactor2=1\nOffset2=1,5.3\n", "Kanal 2, Offset: „1,5.3“ ist keine Zahl"},
      {"Name2=Kessel\nUnit2=" + std::string(200, 'x') + "\nFactor2=1\nOffset2=0\n",
       "Kanal 2, Einheit: die Einheit darf höchstens 16 Zeichen"},
      {"Name2=Kessel\nFactor2=1\n", "Kanal 2: es fehlt Unit2, Offset2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    // Drops what the previous case said, or the count of lines below would grow with each case.
    messages.str("");
    WriteAll(directory / "MORLU812.INI", "[Kanaele]\n" + sound + c.section);
    const ChannelUnitsReading reading = Read();
    EXPECT_EQ(reading.table, ChannelUnitTable{});  // not half of it
    EXPECT_THAT(reading.problem.toStdString(), HasSubstr(c.problem));
    const std::string said = messages.str();
    EXPECT_THAT(said, HasSubstr(c.problem));
    EXPECT_THAT(said, HasSubstr("die Kanäle gelten ohne Namen und Einheiten"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  }
  // A decimal comma written by hand is a number like any other.
  WriteAll(directory / "MORLU812.INI", "[kanaele]\nname1=Druck\nunit1=bar\nfactor1=2,5\noffset1=-1,25\n");
  // Section and keys are in lower case here and are found all the same.
  EXPECT_EQ(Read().table[0], Unit("Druck", "bar", 2.5, -1.25));
}

TEST(ChannelTable, AsksAndFollows) {
  ChannelTable channels;
  // Both spies are connected before the first change and never cleared, so the counts below are
  // totals since this point.
  QSignalSpy changed(&channels, &ChannelTable::Changed);
  QSignalSpy shownChanged(&channels, &ChannelTable::ShownChanged);
  ASSERT_EQ(channels.Channels().size(), 8u);
  for (int k = 0; k < 8; ++k) {
    const Channel& channel = channels.Channels()[static_cast<std::size_t>(k)];
    EXPECT_EQ(channel.number, k + 1);
    EXPECT_EQ(channel.input, k);
    EXPECT_EQ(channel.colour, DefaultChannelColours[k]);
    EXPECT_TRUE(channel.shown);
  }
  EXPECT_EQ(channels.Numbered(3).Name(), "Ch3");
  EXPECT_EQ(channels.Numbered(3).Unit(), "V");
  EXPECT_EQ(channels.Numbered(3).Text(1.5), "1,500 V");

  ChannelUnitTable table;
  table[2] = Unit("Vorlauf", "°C", 100, 0);
  channels.SetUnits(table);
  channels.SetUnits(table);  // the same again is no change
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(channels.Units(), table);
  const Channel& third = channels.Numbered(3);
  EXPECT_EQ(third.Name(), "Vorlauf");
  EXPECT_EQ(third.Unit(), "°C");
  EXPECT_DOUBLE_EQ(third.Value(0.2145), 21.45);
  EXPECT_EQ(third.Text(0.2145), "21,4 °C");  // one count's step: a tenth of a degree
  EXPECT_EQ(channels.Numbered(4).Text(2.5), "2,500 V");
  // Volts picks the channel's own input out of a whole reading, here index 2 for channel 3, and
  // turns counts into volts without applying the unit: 2145 gives 2.145.
  EXPECT_DOUBLE_EQ(third.Volts({0, 0, 2145}), 2.145);
  // A name alone changes no value: without a unit the channel shows volts, whatever its factor.
  table[3] = Unit("Kessel", "", 2, 1);
  channels.SetUnits(table);
  // With the factor and offset applied this would be 2 * 1.5 + 1 = 4.
  EXPECT_DOUBLE_EQ(channels.Numbered(4).Value(1.5), 1.5);
  EXPECT_EQ(channels.Numbered(4).Decimals(), 3);

  // Which channels are drawn is told apart from what they measure.
  channels.SetShown(5, false);
  channels.SetShown(5, false);
  EXPECT_FALSE(channels.Numbered(5).shown);
  EXPECT_EQ(shownChanged.count(), 1);
  // The two changes are the first table and the one with the added name; hiding a channel raised
  // only the other signal.
  EXPECT_EQ(changed.count(), 2);
  channels.SetUnits({});  // the units go, the choice of channels drawn stays
  EXPECT_FALSE(channels.Numbered(5).shown);
}

}  // namespace
