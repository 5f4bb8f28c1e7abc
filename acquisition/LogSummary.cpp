/*
 * Builds the closing text of a log: one line from figures the caller has gathered, and one line
 * per channel from a tally kept row by row. ChannelTally holds raw counts and turns them into
 * volts only in Lines, so no rounding builds up over a long log.
 */
#include "LogSummary.h"

#include <algorithm>
#include <cstdio>

#include "LogConsole.h"

namespace {

// The files by name when there are few, else the first and the last.
std::string CapturesText(int captures, const std::vector<std::string>& files) {
  std::string text = CountText(captures, "capture", "captures");
  if (files.empty()) return text;
  std::string names;
  if (files.size() <= 3) {
    for (const std::string& file : files) names += (names.empty() ? "" : ", ") + file;
  } else {
    // Three files are all named; four read "log-1.csv … log-4.csv".
    names = files.front() + " … " + files.back();
  }
  return text + " (" + names + ")";
}

}  // namespace

std::string LogSummary(const LogFigures& figures) {
  std::string summary =
      CountText(figures.rows, "row", "rows") + " in " + SecondsText(figures.elapsed) +
      (figures.fileName.empty() ? std::string() : " to " + figures.fileName) + ", " +
      (figures.captures ? CapturesText(*figures.captures, figures.captureFiles) + ", " : "") +
      CountText(figures.missed, "missed tick", "missed ticks") + ", " +
      CountText(figures.absences, "absence", "absences");
  if (figures.absences > 0) summary += " (" + SecondsText(figures.absentTotal) + ")";
  return summary;
}

ChannelTally::ChannelTally(std::vector<int> channels)
    : channels_(std::move(channels)), figures_(channels_.size()) {}

void ChannelTally::Add(const TChannelValues& values) {
  for (std::size_t k = 0; k < channels_.size(); ++k) {
    // Channel numbers start at 1 and the values at 0; a channel 0 would index far outside.
    const std::int32_t value = values[static_cast<std::size_t>(channels_[k] - 1)];
    Figures& figures = figures_[k];
    // The first row sets both ends, or the initial 0 would stay the minimum of a channel that is
    // always positive.
    figures.least = rows_ == 0 ? value : std::min(figures.least, value);
    figures.greatest = rows_ == 0 ? value : std::max(figures.greatest, value);
    figures.sum += value;
  }
  ++rows_;
}

std::vector<std::string> ChannelTally::Lines() const {
  std::vector<std::string> lines;
  // Without rows the mean would divide by zero.
  if (rows_ == 0) return lines;
  for (std::size_t k = 0; k < channels_.size(); ++k) {
    const Figures& figures = figures_[k];
    char line[160];
    // The sum becomes a double before the division, so counts 1 and 2 average to 1.5 and not 1.
    std::snprintf(line, sizeof line, "channel %d: minimum %.3f V, maximum %.3f V, mean %.3f V", channels_[k],
                  figures.least / CountsPerVolt, figures.greatest / CountsPerVolt,
                  static_cast<double>(figures.sum) / static_cast<double>(rows_) / CountsPerVolt);
    lines.emplace_back(line);
  }
  return lines;
}
