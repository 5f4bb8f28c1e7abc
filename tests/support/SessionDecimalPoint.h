#pragma once
// The decimal separator of the session a test runs in, where the program's numbers take it from: on
// POSIX the process locale, which the application object sets from LANG; on Windows the user's
// regional format (QLocale's default), while the C runtime stays in the C locale, as Qt leaves it.

#include <QLocale>
#include <clocale>
#include <string>

inline std::string SessionDecimalPoint() {
#ifdef _WIN32
  return QString(QLocale().decimalPoint()).toStdString();
#else
  return std::localeconv()->decimal_point;
#endif
}
