#pragma once
// The process's local time zone set for a test and put back after it: texts of wall-clock times
// then read the same on every machine. A POSIX rule, which needs no zone files: Central European
// Time, an hour ahead of UTC, two in summer.

#include <QByteArray>
#include <ctime>

class LocalTimeZone {
 public:
  explicit LocalTimeZone(const char* rule = "CET-1CEST,M3.5.0,M10.5.0/3")
      : hadZone_(qEnvironmentVariableIsSet("TZ")), saved_(qgetenv("TZ")) {
    qputenv("TZ", rule);
    tzset();
  }
  ~LocalTimeZone() {
    if (hadZone_)
      qputenv("TZ", saved_);
    else
      qunsetenv("TZ");
    tzset();
  }
  LocalTimeZone(const LocalTimeZone&) = delete;
  LocalTimeZone& operator=(const LocalTimeZone&) = delete;

 private:
  bool hadZone_;
  QByteArray saved_;
};
