#pragma once
// A piece of one of the program's CSV files, read on its own: the header's columns, the numbers and
// times the program writes, and the rows of whole lines taken from anywhere in the file. A piece
// knows nothing of the rows before it; what it cannot tell alone (whether its first row's time
// follows the piece before, where a restarted run goes on the axis, its lines' numbers) it hands to
// whoever joins the pieces in order (ReadCsvFile), so that any number of them can be read at once.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OpenedFile.h"

enum class ColumnKind { Utc, Seconds, Value };

struct CsvHeader {
  char separator = ',';
  char decimalMark = '.';
  char otherMark = '.';  // a second decimal mark taken too (the clipboard's text: either)
  std::vector<ColumnKind> columns;
  FileKind kind = FileKind::TimeCsv;
  std::vector<std::pair<QString, QString>> channels;  // name, unit

  bool HasUtc() const { return !columns.empty() && columns.front() == ColumnKind::Utc; }
  bool HasSeconds() const { return kind == FileKind::TimeCsv || kind == FileKind::TimeText; }
  std::size_t SecondsColumn() const { return HasUtc() ? 1 : 0; }
};

// The columns the header line names, or a message naming the column that is not known.
std::optional<CsvHeader> ReadCsvHeader(std::string_view line, QString& error);

// What the file's first row decides for every row: how finely t/s counts (milliseconds, or
// microseconds where it has more than three decimals) and how long its utc times are.
struct FirstRowShape {
  std::int64_t ticksPerSecond = 1000;
  std::size_t utcLength = 0;
};
FirstRowShape PeekFirstRow(const CsvHeader& header, std::string_view line);

// Lines longer than this are no rows of the program's (its longest are under a kilobyte); they are
// refused rather than read on without bound.
constexpr std::size_t kLongestLine = 64 * 1024;
// The earliest and latest wall-clock time taken, and the most seconds t/s may count either way: a
// row's time stays far from what 64-bit ticks and the clocks hold.
constexpr int kEarliestYear = 1900;
constexpr int kLatestYear = 2199;
constexpr std::int64_t kMostSeconds = 10'000'000'000;

enum class LineFaultKind {
  FieldsMissing,      // fewer fields than the header
  FieldsOver,         // more fields than the header
  NotUtc,             // no time in UTC as the others
  UtcOutOfRange,      // a time in UTC before kEarliestYear or after kLatestYear
  UtcBackwards,       // a restart whose time lies before the row before
  NotSeconds,         // no time in seconds following the one before
  SecondsOutOfRange,  // beyond kMostSeconds, or an exponent no file has
  NotNumber,
  NumberOutOfRange,  // beyond what a sample holds (±1e38), or an exponent no file has
  LineTooLong,
};

struct LineFault {
  std::size_t line = 0;  // in the piece, from 0
  LineFaultKind kind = LineFaultKind::NotNumber;
  std::size_t column = 0;  // from 0
  std::size_t fields = 0;  // FieldsMissing: the fields the line has
  std::string field;       // the field's first 40 bytes
};

// The message for the user, in German, with the line's number in the file.
QString LineFaultText(const LineFault& fault, std::int64_t lineNumber, const CsvHeader& header);

// A row where t/s starts again (a later run appended to a log, a later recording written along):
// placed on the axis by its utc time.
struct Restart {
  std::size_t row = 0;
  std::int64_t utcMilliseconds = 0;
  std::string utc;  // for a message
};

struct CsvPiece {
  std::size_t lines = 0;  // lines that begin in the piece
  // t/s in ticks as the file gives it, one per row, and the failing row's where it was read.
  std::vector<std::int64_t> ticks;
  // The rows' steps as the time column keeps them, each from the row before in the piece: the first
  // row's and each restart's are left for the join, which knows where they go.
  std::vector<std::uint16_t> steps;
  std::vector<std::pair<std::size_t, std::int64_t>> farSteps;  // row, step: those 16 bits do not hold
  std::vector<SampleColumn> values;                            // per channel
  std::vector<int> decimals;      // per channel: the most its values are written with, -1 for none
  std::vector<Restart> restarts;  // after the first row, ascending
  // The first and the last row's utc, and the first row's fields, for the rows before and after.
  std::optional<std::int64_t> firstUtcMilliseconds, lastUtcMilliseconds;
  std::string firstUtc, firstSeconds;
  std::optional<LineFault> fault;
  std::optional<std::size_t> tornLine;  // the last line, cut off and not read (in the piece, from 0)
  bool shortened = false;               // the file gave fewer bytes than it held when the reading began
};

// Reads text, whole lines each with its line end; only where the text ends the file may its last
// line lack one. The first piece's first row is the file's first row.
CsvPiece ReadCsvPiece(std::string_view text, const CsvHeader& header, const FirstRowShape& shape,
                      bool firstOfFile, bool endsFile, std::size_t expectedRows);

// A utc time as the program writes it ("2026-12-15T21:30:00.020Z") in milliseconds since 1970;
// outOfRange tells a time outside the years taken from one that is none.
std::optional<std::int64_t> ParseUtcMilliseconds(std::string_view field, bool* outOfRange = nullptr);
