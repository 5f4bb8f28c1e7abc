#include <gtest/gtest.h>

#include "CommandLine.h"

namespace {

using namespace std::chrono_literals;

QStringList Arguments(std::initializer_list<const char*> words) {
  QStringList arguments{"morlu812"};
  for (const char* word : words) arguments << word;
  return arguments;
}

TEST(CommandLine, ModesAndSwitches) {
  struct {
    std::initializer_list<const char*> words;
    RunMode mode;
    bool simulate, help, version;
  } cases[] = {
      {{}, RunMode::Window, false, false, false},
      {{"--simulate"}, RunMode::Window, true, false, false},
      {{"-h"}, RunMode::Window, false, true, false},
      {{"--version", "--simulate"}, RunMode::Window, true, false, true},
      {{"--read", "--simulate"}, RunMode::Read, true, false, false},
      {{"--log", "-", "-simulate"}, RunMode::Log, true, false, false},
      // Qt's own options pass, with one dash or two.
      {{"-platform", "offscreen", "-style=Fusion", "--reverse"}, RunMode::Window, false, false, false},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(Arguments(c.words));
    const std::string what = Arguments(c.words).join(' ').toStdString();
    EXPECT_EQ(line.error, "") << what;
    EXPECT_EQ(line.mode, c.mode) << what;
    EXPECT_EQ(line.simulate, c.simulate) << what;
    EXPECT_EQ(line.help, c.help) << what;
    EXPECT_EQ(line.version, c.version) << what;
  }
  EXPECT_EQ(ParseCommandLine(Arguments({"-platform", "offscreen"})).platform, "offscreen");
}

TEST(CommandLine, LogSettings) {
  const CommandLine line =
      ParseCommandLine(Arguments({"--log", "out.csv", "--interval", "0.25s", "--duration", "1.5h",
                                  "--channels", "6,2-3", "--sync", "0", "--decimal-comma"}));
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.log.path, "out.csv");
  EXPECT_EQ(line.log.interval, 250ms);
  EXPECT_EQ(line.log.duration, 90min);
  EXPECT_EQ(line.log.count, std::nullopt);
  EXPECT_EQ(line.log.channels, (std::vector<int>{2, 3, 6}));
  EXPECT_EQ(line.log.sync, 0ms);
  EXPECT_EQ(line.log.decimalStyle, DecimalStyle::Comma);

  const CommandLine defaults = ParseCommandLine(Arguments({"--log", "out.csv", "--count", "7"}));
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.log.interval, 1s);
  EXPECT_EQ(defaults.log.sync, 1s);
  EXPECT_EQ(defaults.log.count, 7);
  EXPECT_EQ(defaults.log.channels.size(), 8u);
  EXPECT_EQ(defaults.log.decimalStyle, DecimalStyle::Point);
}

TEST(CommandLine, ErrorsNameTheirCause) {
  struct {
    std::initializer_list<const char*> words;
    const char* error;
  } cases[] = {
      {{"--simulat"}, "Unknown option 'simulat'."},
      {{"file.bin"}, "unexpected argument 'file.bin'"},
      {{"--log"}, "Missing value after '--log'."},
      {{"--log", "x", "--interval", "10"}, ""},  // a bare number is seconds
      {{"--log", "x", "--interval", "5q"}, "--interval: '5q' is not a time span"},
      {{"--log", "x", "--interval", "0ms"}, "--interval: '0ms' is too short"},
      {{"--log", "x", "--interval", "0.5ms"}, "--interval: '0.5ms' is not a time span"},
      {{"--log", "x", "--duration", "3651d"}, "--duration: '3651d' is too long"},
      {{"--log", "x", "--channels", "9"}, "--channels: '9' is not a list of channels 1 to 8"},
      {{"--read", "--channels", "0-3"}, "--channels: '0-3' is not a list"},
      {{"--log", "x", "--duration", "1h", "--count", "5"}, "--duration and --count exclude each other"},
      {{"--log", "x", "--count", "0"}, "--count: '0' is not a number of rows"},
      {{"--log", "x", "--read"}, "--read and --log exclude each other"},
      {{"--interval", "1s"}, "--interval needs --log"},
      {{"--read", "--sync", "0"}, "--sync needs --log"},
      {{"--decimal-comma"}, "--decimal-comma needs --read or --log"},
      {{"--log", ""}, "--log: the file name is empty"},
  };
  for (const auto& c : cases) {
    const QString error = ParseCommandLine(Arguments(c.words)).error;
    const std::string what = Arguments(c.words).join(' ').toStdString();
    if (*c.error == '\0') {
      EXPECT_EQ(error, "") << what;
    } else {
      EXPECT_TRUE(error.startsWith(c.error)) << what << " gave " << error.toStdString();
    }
  }
}

}  // namespace
