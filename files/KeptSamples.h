#pragma once
// A file opened again: its channels' samples, the rows' times where the file has them, the
// wall-clock time of its first row where it says it, and where rows are missing (a log keeps
// going while the box is away; those stretches are gaps, not lines between their ends).

#include <QString>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "MinMaxPyramid.h"
#include "SampleColumn.h"
#include "TimeColumn.h"

enum class KeptKind {
  TimeCsv,        // a log, a write-along file or a saved time recording: utc, t/s, channels
  XyCsv,          // a saved XY recording: the two channels, X first
  TimeText,       // a time recording copied as text: t/s and the eight channels, tab-separated
  XyText,         // an XY recording copied as text
  SigrokSession,  // analog channels at a sample rate
};

struct KeptChannel {
  QString name;  // "Ch3", or what a file names it
  QString unit;  // "V", or what a file gives
  SampleColumn values;
  MinMaxPyramid pyramid;  // built by Finish
  // The most decimals the file writes a value of this channel with (a log's °C column with one,
  // volts with three); -1 where the file holds no text of them (a sigrok session's floats).
  int decimals = -1;
};

struct KeptSamples {
  KeptKind kind = KeptKind::TimeCsv;
  std::vector<KeptChannel> channels;
  TimeColumn times;  // empty when the file gives none (XY): the rows are then their own axis
  std::optional<std::chrono::system_clock::time_point> firstUtc;
  std::vector<std::size_t> gapsBefore;  // rows with rows missing before them, ascending
  std::vector<std::size_t> restarts;    // rows where t/s starts again (a later run or recording), ascending
  std::optional<std::size_t> tornLine;  // the last line, cut off, left unread (1-based)

  std::size_t Rows() const { return channels.empty() ? 0 : channels.front().values.Size(); }
  // After the last row: builds the pyramids, finds the gaps (a step over one and a half times the
  // one most rows take, and every restart) and gives back what the columns reserved beyond their rows.
  // The channels on up to `threads` threads at once.
  void Finish(int threads = 1);
  // What the samples, times and pyramids take.
  std::size_t Bytes() const;
};
