#pragma once
// A file opened again: its samples, and what the file says about itself (what kind of file it is,
// the wall-clock time of its first row where it says it, its channels' names and units, a last
// line cut off).

#include <QString>
#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "SampleStore.h"

enum class FileKind {
  TimeCsv,        // a log, a write-along file or a saved time recording: utc, t/s, channels
  XyCsv,          // a saved XY recording: the two channels, X first
  TimeText,       // a time recording copied as text: t/s and the eight channels, tab-separated
  XyText,         // an XY recording copied as text
  SigrokSession,  // analog channels at a sample rate
};

// A channel as the file gives it: the store's column of the same index holds its values.
struct FileChannel {
  QString name;  // "Ch3", or what a file names it
  QString unit;  // "V", or what a file gives
  // The most decimals the file writes a value of this channel with (a log's °C column with one,
  // volts with three); -1 where the file holds no text of them (a sigrok session's floats).
  int decimals = -1;
};

// The store's times are empty when the file gives none (XY): the rows are then their own axis.
struct OpenedFile : SampleStore {
  FileKind kind = FileKind::TimeCsv;
  std::vector<FileChannel> channels;
  std::optional<std::chrono::system_clock::time_point> firstUtc;
  std::optional<std::size_t> tornLine;  // the last line, cut off, left unread (1-based)

  // A channel more, its column holding `values`.
  void AddChannel(FileChannel channel, SampleColumn values = {}) {
    channels.push_back(std::move(channel));
    AddColumn(std::move(values));
  }
};
