// Math channels: expressions and their values on chosen readings, the refusals with their places,
// the gaps for values that are no number, the channel table's math channels and their section of the
// settings file. Run in a German session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <sstream>

#include "ChannelTable.h"
#include "ChannelUnits.h"
#include "MathChannel.h"
#include "MathChannelSettings.h"
#include "TempDirectory.h"

using ::testing::HasSubstr;

namespace {

const std::array<QString, 8> kInputNames = {QStringLiteral("Vorlauf"),
                                            QStringLiteral("Rücklauf"),
                                            QStringLiteral("Vorlauf Kessel 2"),
                                            QString(),
                                            QStringLiteral("Druck 1/2"),
                                            QString(),
                                            QString(),
                                            QString()};
// Channels 1 … 8 in their units.
const std::array<double, 8> kReading = {60.5, 45.25, 70, 2, -3, 0, 9, 0.5};

MathChannel Math(const char* name, const char* expression, const char* unit = "") {
  return {QString::fromUtf8(name), QString::fromUtf8(unit), QString::fromUtf8(expression)};
}

double ValueOf(const char* expression) {
  MathChannels channels(kInputNames, {Math("M", expression)});
  EXPECT_TRUE(channels.Valid()) << expression << ": "
                                << MathProblemText(*channels.Problems()[0]).toStdString();
  return channels.Evaluate(kReading)[0];
}

TEST(MathChannel, ExpressionsAndTheirValues) {
  struct {
    const char* expression;
    double value;
  } cases[] = {
      {"Ch1 - Ch2", 15.25},
      {"Vorlauf − Rücklauf", 15.25},  // names that are words, umlauts too, and the minus sign
      {"[Vorlauf Kessel 2] - [Vorlauf]", 9.5},
      {"[ Druck 1/2 ] * 2", -6},
      {"Ch4 + Ch5 * Ch8", 0.5},  // precedence
      {"(Ch4 + Ch5) * Ch8", -0.5},
      {"2^3^2", 512},  // right-associative powers
      {"-Ch4^2", -4},
      {"Ch4 · Ch7 × 2", 36},
      {"abs(Ch5) + sqrt(Ch7)", 6},
      {"exp(0) + log(_e) + log10(1000)", 5},
      {"sin(_pi / 2) + cos(0)", 2},
      {"min(Ch1, Ch2, Ch3) + max(Ch4, Ch5)", 47.25},
      {"if(Ch1 > Ch2, 1, 2) + (Ch5 < 0 ? 10 : 20)", 11},
      {"if(Ch6, 1, 2)", 2},
      {"1.5e2 + .5 + 2E-1", 150.7},
      {"Ch1 >= 60.5 && Ch6 == 0", 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(ValueOf(c.expression), c.value, 1e-9) << c.expression;
}

TEST(MathChannel, ValuesThatAreNoNumberAreGaps) {
  std::array<double, 8> withGap = kReading;
  withGap[1] = std::nan("");
  for (const char* expression : {"1 / Ch6", "sqrt(Ch5)", "log(Ch6)", "Ch1 / 0 - Ch1 / 0", "asin(2)"}) {
    MathChannels channels(kInputNames, {Math("M", expression)});
    ASSERT_TRUE(channels.Valid()) << expression;
    EXPECT_TRUE(std::isnan(channels.Evaluate(kReading)[0])) << expression;
  }
  // An input that is a gap makes one of whatever uses it, min, max and if too.
  for (const char* expression : {"Ch2 * 0", "min(Ch1, Ch2)", "max(Ch2, Ch1)", "if(Ch2 > 0, 1, 2)"}) {
    MathChannels channels(kInputNames, {Math("M", expression)});
    ASSERT_TRUE(channels.Valid()) << expression;
    EXPECT_TRUE(std::isnan(channels.Evaluate(withGap)[0])) << expression;
  }
  // A reading after the gap has its value again.
  MathChannels channels(kInputNames, {Math("M", "sqrt(Ch4 - 2)")});
  EXPECT_TRUE(std::isnan(channels.Evaluate({0, 0, 0, 1})[0]));
  EXPECT_EQ(channels.Evaluate({0, 0, 0, 6})[0], 2.0);
}

TEST(MathChannel, ChainsOnChannelsDefinedBefore) {
  MathChannels channels(kInputNames, {Math("Spreizung", "Vorlauf - Rücklauf", "K"),
                                      Math("Leistung in kW", "Spreizung * 4.19 * Ch8"),
                                      Math("Doppelt", "[Leistung in kW] * 2")});
  ASSERT_TRUE(channels.Valid());
  const double* values = channels.Evaluate(kReading);
  EXPECT_DOUBLE_EQ(values[0], 15.25);
  EXPECT_DOUBLE_EQ(values[1], 15.25 * 4.19 * 0.5);
  EXPECT_DOUBLE_EQ(values[2], 15.25 * 4.19);
  EXPECT_EQ(channels.Sources()[1], (std::vector<int>{9, 8}));
}

TEST(MathChannel, RefusalsSayWhereAndWhat) {
  struct {
    const char* expression;
    int position;  // shown counting from 1
    const char* reason;
  } cases[] = {
      {"Ch1 +", 6, "endet, wo noch ein Wert erwartet wird"},
      {"sqrt(Ch1", 9, "schließende Klammer"},
      {"Ch1 Ch2", 5, "Operator zwischen zwei Werten"},
      {"Ch1 * / 2", 7, "Operator „/“: erwartet wird ein Wert"},
      {"1,5 * Ch1", 2, "Dezimalpunkt"},
      {"Ch1 + Vorlaufx", 7, "„Vorlaufx“ ist kein Kanal"},
      {"[Vorlauf Kessel] + 1", 1, "„Vorlauf Kessel“ ist kein Kanal"},
      {"2 * [Vorlauf", 5, "fehlt die „]“"},
      {"wurzel(Ch1)", 1, "„wurzel“ ist weder Zahl, Operator, Funktion noch Kanal"},
      {"min()", 6, "zu wenige Argumente für „min“"},
      {"if(Ch1, 2)", 10, "zu wenige Argumente für „if“"},
      {"Ch1 ? 2", 5, "fehlt der Teil nach „:“"},
      {"Ch1 € 2", 5, "„€“ gehört nicht in einen Ausdruck"},
      {"Ch9 * 2", 1, "„Ch9“ ist kein Kanal"},
  };
  for (const auto& c : cases) {
    MathChannels channels(kInputNames, {Math("M", c.expression)});
    ASSERT_TRUE(channels.Problems()[0]) << c.expression;
    const MathProblem& problem = *channels.Problems()[0];
    EXPECT_EQ(problem.field, MathProblem::Field::Expression) << c.expression;
    EXPECT_EQ(problem.position + 1, c.position) << c.expression << ": " << problem.reason.toStdString();
    EXPECT_THAT(MathProblemText(problem).toStdString(), HasSubstr(c.reason)) << c.expression;
    EXPECT_THAT(MathProblemText(problem).toStdString(),
                HasSubstr("Stelle " + std::to_string(c.position) + ": "));
    EXPECT_TRUE(std::isnan(channels.Evaluate(kReading)[0]));  // a wrong channel is a gap
  }
}

TEST(MathChannel, LaterChannelsTheChannelItselfAndBadNamesAreRefusedNamingThem) {
  MathChannels channels(kInputNames,
                        {Math("A", "B + 1"), Math("B", "B * 2"), Math("C", "A + 1"), Math("Vorlauf", "1"),
                         Math("Ch3", "1"), Math("", "1"), Math("C", "2"), Math("[x]", "1"), Math("Leer", " "),
                         Math("Zu lang", "1", "eine Einheit, zu lang")});
  const auto& problems = channels.Problems();
  const auto text = [&](int m) {
    return problems[static_cast<std::size_t>(m)]
               ? MathProblemText(*problems[static_cast<std::size_t>(m)]).toStdString()
               : std::string();
  };
  EXPECT_THAT(text(0), HasSubstr("„B“ wird erst nach diesem Kanal festgelegt"));
  EXPECT_THAT(text(1), HasSubstr("„B“ ist dieser Kanal selbst"));
  EXPECT_EQ(text(2), "");  // A is defined before C: C has a value, a gap while A has one
  EXPECT_THAT(text(3), HasSubstr("den Namen „Vorlauf“ trägt schon Kanal 1"));
  EXPECT_THAT(text(4), HasSubstr("Ch1 … Ch8 heißen die Eingänge"));
  EXPECT_THAT(text(5), HasSubstr("braucht einen Namen"));
  EXPECT_THAT(text(6), HasSubstr("den Namen „C“ trägt schon Kanal 11"));
  EXPECT_THAT(text(7), HasSubstr("eckigen Klammern"));
  EXPECT_THAT(text(8), HasSubstr("der Ausdruck fehlt"));
  EXPECT_EQ(problems[9]->field, MathProblem::Field::Unit);
  EXPECT_FALSE(channels.Valid());
  EXPECT_TRUE(std::isnan(channels.Evaluate(kReading)[2]));
}

TEST(MathChannelTable, MathChannelsComeAfterTheInputsWithTheirValues) {
  ChannelUnitTable units;
  units[0] = {QStringLiteral("Vorlauf"), QStringLiteral("°C"), 100, 0};
  units[1] = {QStringLiteral("Rücklauf"), QStringLiteral("°C"), 100, 0};
  ChannelTable table(units);
  QSignalSpy changed(&table, &ChannelTable::Changed);
  const std::vector<MathChannel> math = {Math("Spreizung", "Vorlauf - Rücklauf", "K"),
                                         Math("Verhältnis", "Ch3 / Ch4")};
  table.SetMathChannels(math);
  table.SetMathChannels(math);
  EXPECT_EQ(changed.count(), 1);
  ASSERT_EQ(table.Channels().size(), 10u);
  EXPECT_EQ(table.Inputs().size(), 8u);
  const Channel& spread = table.Numbered(9);
  EXPECT_TRUE(spread.Derived());
  EXPECT_EQ(spread.Name(), "Spreizung");
  EXPECT_EQ(spread.Unit(), "K");
  EXPECT_EQ(spread.Decimals(), 1);  // as its sources in °C
  EXPECT_EQ(table.Numbered(10).Unit(), "");
  EXPECT_EQ(table.Numbered(10).Decimals(), 3);
  EXPECT_EQ(table.WrittenFrom(QStringLiteral("Spreizung"), QStringLiteral("K")), &spread);

  std::vector<double> values;
  table.Values({605, 452, 1000, 0}, values);  // counts are millivolts
  ASSERT_EQ(values.size(), 10u);
  EXPECT_DOUBLE_EQ(values[0], 60.5);
  EXPECT_NEAR(values[8], 15.3, 1e-9);
  EXPECT_TRUE(std::isnan(values[9]));  // 1 V / 0 V

  // Hidden like an input, and still hidden when the definitions are compiled again.
  table.SetShown(9, false);
  units[1].name = QStringLiteral("Rücklauf Kessel");
  table.SetUnits(units);  // the name the expression used is gone: the channel is a gap, and says why
  EXPECT_FALSE(table.Numbered(9).shown);
  ASSERT_TRUE(table.Math().Problems()[0]);
  EXPECT_THAT(MathProblemText(*table.Math().Problems()[0]).toStdString(),
              HasSubstr("„Rücklauf“ ist kein Kanal"));
  table.Values({605, 452, 1000, 0}, values);
  EXPECT_TRUE(std::isnan(values[8]));
  table.SetMathChannels({});
  EXPECT_EQ(table.Channels().size(), 8u);
}

class MathChannelsSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(directory.Path().string()));
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

  MathChannelsReading Read() {
    return ReadMathChannels(QStringLiteral("MORLU812.INI"), kInputNames, messages);
  }

  TempDirectory directory;
  QByteArray saved;
  std::ostringstream messages;
};

TEST_F(MathChannelsSettings, ASectionOfTheirOwnWrittenInPlace) {
  const std::string before =
      "; the box in the lab\r\n[Morlu812]\r\nTimer1=100\r\n[Kanaele]\r\nName1=Vorlauf\r\nUnit1=°C\r\n"
      "Factor1=100\r\nOffset1=0\r\n\r\n[Other]\r\nKey = 1 \r\n";
  WriteAll(directory / "MORLU812.INI", before);
  // Without math channels, a file without their section is left as it is.
  EXPECT_FALSE(WriteMathChannels({}, QStringLiteral("MORLU812.INI")));
  EXPECT_EQ(ReadAll(directory / "MORLU812.INI"), before);

  const std::vector<MathChannel> math = {Math("Spreizung", "Vorlauf − Rücklauf", "K"),
                                         Math("Leistung", "[Spreizung] * 4.19 ? 1 : 0", "kW")};
  EXPECT_FALSE(WriteMathChannels(math, QStringLiteral("MORLU812.INI")));
  const std::string written = ReadAll(directory / "MORLU812.INI");
  EXPECT_TRUE(written.starts_with(before)) << written;  // every other line byte for byte
  EXPECT_THAT(written, HasSubstr("[Rechenkanaele]"));
  EXPECT_THAT(written, HasSubstr("Name1=Spreizung"));
  EXPECT_THAT(written, HasSubstr("Expression1=Vorlauf − Rücklauf"));
  const MathChannelsReading back = Read();
  EXPECT_EQ(back.problem, "");
  EXPECT_EQ(back.channels, math);
  EXPECT_EQ(messages.str(), "");

  // Written again, in its place; with none left, the section stays empty.
  EXPECT_FALSE(WriteMathChannels({math[0]}, QStringLiteral("MORLU812.INI")));
  EXPECT_FALSE(WriteMathChannels({}, QStringLiteral("MORLU812.INI")));
  const std::string emptied = ReadAll(directory / "MORLU812.INI");
  EXPECT_TRUE(emptied.starts_with(before));
  EXPECT_EQ(emptied.find("Name1=Spreizung"), std::string::npos);
  EXPECT_TRUE(Read().channels.empty());
}

TEST_F(MathChannelsSettings, ADamagedSectionIsNoneAndAnExpressionThatFailsIsKeptAndSaid) {
  struct {
    const char* section;
    const char* said;
  } cases[] = {
      {"Name1=A\nUnit1=K\n", "Rechenkanal 1: es fehlt Expression1"},
      {"Name1=A\nUnit1=\nExpression1=1\nName3=C\nUnit3=\nExpression3=2\n", "es fehlt Rechenkanal 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    messages.str("");
    WriteAll(directory / "MORLU812.INI", std::string("[Rechenkanaele]\n") + c.section);
    const MathChannelsReading reading = Read();
    EXPECT_TRUE(reading.channels.empty());
    EXPECT_THAT(messages.str(), HasSubstr(c.said));
    EXPECT_THAT(messages.str(), HasSubstr("es gelten keine Rechenkanäle"));
  }
  messages.str("");
  WriteAll(directory / "MORLU812.INI", "[rechenkanaele]\nname1=A\nunit1=K\nexpression1=Ch1 +\n");
  const MathChannelsReading reading = Read();
  ASSERT_EQ(reading.channels.size(), 1u);
  EXPECT_EQ(reading.channels[0].expression, "Ch1 +");
  EXPECT_THAT(messages.str(), HasSubstr("Rechenkanal 1 (A): Stelle 6: der Ausdruck endet"));
  const std::string said = messages.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

}  // namespace
