#include "LogSummary.h"

#include "LogConsole.h"

std::string LogSummary(const LogFigures& figures) {
  std::string summary = CountText(figures.rows, "row", "rows") + " in " + SecondsText(figures.elapsed) +
                        (figures.fileName.empty() ? std::string() : " to " + figures.fileName) + ", " +
                        CountText(figures.missed, "missed tick", "missed ticks") + ", " +
                        CountText(figures.absences, "absence", "absences");
  if (figures.absences > 0) summary += " (" + SecondsText(figures.absentTotal) + ")";
  return summary;
}
