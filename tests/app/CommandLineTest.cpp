#include <gtest/gtest.h>

#include "CommandLine.h"

namespace {

TEST(CommandLine, OptionsAndErrors) {
  struct {
    QStringList arguments;
    bool simulate, help, version;
    QString error;
  } cases[] = {
      {{"morlu812"}, false, false, false, ""},
      {{"morlu812", "--simulate"}, true, false, false, ""},
      {{"morlu812", "-h"}, false, true, false, ""},
      {{"morlu812", "--version", "--simulate"}, true, false, true, ""},
      {{"morlu812", "--simulat"}, false, false, false, "unknown option '--simulat'"},
      {{"morlu812", "file.bin", "--bogus"}, false, false, false, "unexpected argument 'file.bin'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.simulate, c.simulate) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(line.help, c.help) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(line.version, c.version) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(line.error, c.error) << c.arguments.join(' ').toStdString();
  }
}

}  // namespace
