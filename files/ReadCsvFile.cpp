#include "ReadCsvFile.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "CsvPiece.h"

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// The longest header line the program writes is utc, t/s, the eight channels' volts and eight unit
// columns of a 24-character name and a 16-character unit, each character up to three bytes: 1047.
constexpr std::size_t kLongestHeader = 2048;

bool IsUtf8(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

int UsableCores() {
#ifdef Q_OS_LINUX
  // What taskset or a container leaves the process, which idealThreadCount does not ask.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, QThread::idealThreadCount());
}

QString ShortenedText() {
  return QCoreApplication::translate("OpenedFile", "Die Datei wurde beim Lesen gekürzt.");
}

// The file after its header, cut into pieces of about pieceBytes: a piece holds the lines that
// begin in its bytes, the last one read on to its end.
class PieceCutter {
 public:
  PieceCutter(const ReadAt& read, std::int64_t size, std::int64_t dataStart, std::int64_t pieceBytes,
              const CsvHeader& header, const FirstRowShape& shape, std::size_t rowsPerPiece)
      : read_(read),
        size_(size),
        dataStart_(dataStart),
        pieceBytes_(std::max<std::int64_t>(pieceBytes, 1)),
        header_(header),
        shape_(shape),
        rowsPerPiece_(rowsPerPiece) {}

  std::int64_t Count() const { return (size_ - dataStart_ + pieceBytes_ - 1) / pieceBytes_; }
  std::int64_t End(std::int64_t k) const { return std::min(size_, dataStart_ + (k + 1) * pieceBytes_); }

  CsvPiece Read(std::int64_t k) const {
    const std::int64_t start = dataStart_ + k * pieceBytes_, end = End(k);
    // A line begins in the piece where the byte before it is a line end.
    const std::int64_t from = k == 0 ? start : start - 1;
    // Left unwritten for the reading, with room for the rest of the last line (zeroing the piece
    // and moving it for that rest took a tenth of its instructions).
    ColumnVector<char> bytes;
    bytes.reserve(static_cast<std::size_t>(end - from) + kReadOn);
    bytes.resize(static_cast<std::size_t>(end - from));
    if (!ReadFully(from, bytes.data(), end - from)) return Shortened();
    std::size_t begin = 0;
    if (k > 0) {
      const void* lineEnd = std::memchr(bytes.data(), '\n', bytes.size() - 1);
      if (!lineEnd) return {};
      begin = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes.data()) + 1;
    }
    if (bytes.back() != '\n' && end < size_) {
      // The last line goes on past the piece: read on to its end, or until it is too long for a row.
      const std::size_t lastEnd = std::string_view(bytes.data(), bytes.size()).rfind('\n');
      const std::size_t lastLine = lastEnd == std::string_view::npos || lastEnd < begin ? begin : lastEnd + 1;
      std::int64_t at = end;
      while (at < size_) {
        const std::int64_t more = std::min<std::int64_t>(size_ - at, kReadOn);
        const std::size_t old = bytes.size();
        bytes.resize(old + static_cast<std::size_t>(more));
        if (!ReadFully(at, bytes.data() + old, more)) return Shortened();
        at += more;
        if (const void* lineEnd = std::memchr(bytes.data() + old, '\n', static_cast<std::size_t>(more))) {
          bytes.resize(static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes.data()) + 1);
          break;
        }
        if (bytes.size() - lastLine > kLongestLine + 1) break;
      }
    }
    const bool endsFile = from + static_cast<std::int64_t>(bytes.size()) == size_;
    return ReadCsvPiece(std::string_view(bytes.data(), bytes.size()).substr(begin), header_, shape_, k == 0,
                        endsFile, rowsPerPiece_);
  }

 private:
  bool ReadFully(std::int64_t offset, char* into, std::int64_t bytes) const {
    return read_(offset, into, bytes) == bytes;
  }
  static constexpr std::int64_t kReadOn = 16 * 1024;  // read at a time past the piece's end

  static CsvPiece Shortened() {
    CsvPiece piece;
    piece.shortened = true;
    return piece;
  }

  const ReadAt& read_;
  const std::int64_t size_, dataStart_, pieceBytes_;
  const CsvHeader& header_;
  const FirstRowShape& shape_;
  const std::size_t rowsPerPiece_;
};

// Runs the copies of joined pieces into the samples: on the pool where there is one, else at once.
class PieceCopies {
 public:
  explicit PieceCopies(QThreadPool* pool) : pool_(pool) {}

  void Start(std::function<void()> copy) {
    if (!pool_) {
      copy();
      return;
    }
    while (!underWay_.empty() &&
           underWay_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      underWay_.front().get();
      underWay_.pop_front();
    }
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(copy));
    underWay_.push_back(task->get_future());
    // Before the pieces waiting to be read: a copied piece's memory goes back.
    pool_->start([task] { (*task)(); }, 1);
  }

  // Every copy started is done: the samples may be read, or grown where that moves them.
  void Wait() {
    for (std::future<void>& copy : underWay_) copy.get();
    underWay_.clear();
  }

 private:
  QThreadPool* const pool_;
  std::deque<std::future<void>> underWay_;
};

// Takes the pieces in, in the file's order: numbers their lines, checks that each piece's first
// row follows the last one before, and puts the rows of restarted runs where their utc says. Only
// the first row of a piece and of each restarted run are looked at here; the piece's rows are
// copied in by `copies`, on other threads, into room made for them here.
class PieceJoiner {
 public:
  PieceJoiner(const CsvHeader& header, const FirstRowShape& shape, OpenedFile& samples, PieceCopies& copies)
      : header_(header), shape_(shape), samples_(samples), copies_(copies) {}

  bool Join(CsvPiece& piece, QString& error) {
    if (piece.shortened) {
      error = ShortenedText();
      return false;
    }
    const std::int64_t firstLine = linesBefore_ + 1;  // the piece's first line's number
    const std::size_t rows = piece.values.empty() ? 0 : piece.values.front().Size();
    const std::size_t before = samples_.Rows();
    const bool continues = begun_;
    const std::int64_t placeBefore = lastPlace_;
    // Where each run in the piece begins, and what its rows' raw ticks are moved by.
    std::vector<std::pair<std::size_t, std::int64_t>> runs;
    if (!piece.ticks.empty()) {
      const std::int64_t raw = piece.ticks.front();
      std::optional<std::int64_t> restartUtc;
      std::string_view restartText;
      if (!begun_) {
        begun_ = true;
        firstRaw_ = raw;
        firstUtc_ = piece.firstUtcMilliseconds.value_or(0);
        if (header_.HasUtc())
          samples_.firstUtc = std::chrono::system_clock::time_point(std::chrono::milliseconds(firstUtc_));
      } else {
        const bool sooner = raw < lastRaw_;
        const bool later = raw == lastRaw_ && header_.HasUtc() && lastUtc_ && piece.firstUtcMilliseconds &&
                           *piece.firstUtcMilliseconds - *lastUtc_ > 1;
        if (sooner && !header_.HasUtc())
          return Fail(LineFault{0, LineFaultKind::NotSeconds, header_.SecondsColumn(), 0, piece.firstSeconds},
                      firstLine, error);
        if (sooner || later) {
          if (!piece.firstUtcMilliseconds) {
            bool outOfRange = false;
            ParseUtcMilliseconds(piece.firstUtc, &outOfRange);
            return Fail(LineFault{0, outOfRange ? LineFaultKind::UtcOutOfRange : LineFaultKind::NotUtc, 0, 0,
                                  piece.firstUtc},
                        firstLine, error);
          }
          restartUtc = piece.firstUtcMilliseconds;
          restartText = piece.firstUtc;
        }
      }
      if (restartUtc && !StartAgain(0, raw, *restartUtc, restartText, before, firstLine, error)) return false;
      runs.emplace_back(0, offset_);
      for (const ::Restart& restart : piece.restarts) {
        lastPlace_ = piece.ticks[restart.row - 1] + offset_;
        if (!StartAgain(restart.row, piece.ticks[restart.row], restart.utcMilliseconds, restart.utc, before,
                        firstLine, error))
          return false;
        runs.emplace_back(restart.row, offset_);
      }
      lastRaw_ = piece.ticks.back();
      lastPlace_ = lastRaw_ + offset_;
    }
    if (piece.fault) return Fail(*piece.fault, firstLine, error);
    if (rows > 0 && !piece.ticks.empty()) SpliceTimes(piece, rows, before, continues, placeBefore, runs);
    MakeRoom(piece, before + rows);
    for (std::size_t c = 0; c < piece.values.size(); ++c) {
      samples_.MutableValues(c).Grow(piece.values[c]);
      FileChannel& channel = samples_.channels[c];
      channel.decimals = std::max(channel.decimals, piece.decimals[c]);
    }
    std::uint16_t* const steps =
        rows > 0 && !piece.ticks.empty() ? samples_.MutableTimes().GrowSteps(rows, lastPlace_) : nullptr;
    if (piece.tornLine) samples_.tornLine = static_cast<std::size_t>(firstLine) + *piece.tornLine;
    if (!piece.ticks.empty()) lastUtc_ = piece.lastUtcMilliseconds;
    linesBefore_ += static_cast<std::int64_t>(piece.lines);
    copies_.Start([this, steps, before, piece = std::make_shared<CsvPiece>(std::move(piece))] {
      if (steps) std::copy(piece->steps.begin(), piece->steps.end(), steps);
      for (std::size_t c = 0; c < piece->values.size(); ++c)
        samples_.MutableValues(c).CopyIn(before, piece->values[c]);
    });
    return true;
  }

 private:
  // The run that starts again at the piece's row `row` goes where its utc time says.
  bool StartAgain(std::size_t row, std::int64_t raw, std::int64_t utc, std::string_view text,
                  std::size_t before, std::int64_t firstLine, QString& error) {
    const std::int64_t place = (utc - firstUtc_) * (shape_.ticksPerSecond / 1000) + firstRaw_;
    if (place < lastPlace_)
      return Fail(LineFault{row, LineFaultKind::UtcBackwards, 0, 0, std::string(text)}, firstLine, error);
    offset_ = place - raw;
    samples_.AddRestart(before + row);
    return true;
  }

  // The steps where a run begins, the long steps and the marks of the piece's rows, which start
  // at the samples' row `before`.
  void SpliceTimes(CsvPiece& piece, std::size_t rows, std::size_t before, bool continues,
                   std::int64_t placeBefore, const std::vector<std::pair<std::size_t, std::int64_t>>& runs) {
    TimeColumn& times = samples_.MutableTimes();
    auto far = piece.farSteps.begin();
    for (std::size_t r = 0; r < runs.size() && runs[r].first < rows; ++r) {
      const auto [start, offset] = runs[r];
      const std::size_t end = r + 1 < runs.size() ? std::min(rows, runs[r + 1].first) : rows;
      for (; far != piece.farSteps.end() && far->first < start; ++far)
        times.AddFar(before + far->first, far->second);
      const std::int64_t step =
          start == 0 ? (continues ? piece.ticks[0] + offset - placeBefore : 0)
                     : piece.ticks[start] + offset - (piece.ticks[start - 1] + runs[r - 1].second);
      if (TimeColumn::IsShort(step)) {
        piece.steps[start] = static_cast<std::uint16_t>(step);
      } else {
        piece.steps[start] = TimeColumn::kFar;
        times.AddFar(before + start, step);
      }
      const std::size_t every = TimeColumn::MarkEvery();
      for (std::size_t row = (before + start + every - 1) / every * every; row < before + end; row += every)
        times.AddMark(piece.ticks[row - before] + offset);
    }
    for (; far != piece.farSteps.end() && far->first < rows; ++far)
      times.AddFar(before + far->first, far->second);
    piece.steps.resize(rows);
  }

  // Room in the samples for `rows` rows in all: where a column must move for it, or turn to
  // floats, the copies under way finish first.
  void MakeRoom(const CsvPiece& piece, std::size_t rows) {
    TimeColumn& times = samples_.MutableTimes();
    bool moves = header_.HasSeconds() && times.Capacity() < rows;
    for (std::size_t c = 0; c < piece.values.size(); ++c) {
      const SampleColumn& column = samples_.Values(c);
      moves = moves || column.Capacity() < rows ||
              (column.HoldsThousandths() && !piece.values[c].HoldsThousandths());
    }
    if (!moves) return;
    copies_.Wait();
    const auto grown = [rows](std::size_t capacity) { return std::max(rows, capacity + capacity / 2); };
    if (header_.HasSeconds() && times.Capacity() < rows) times.Reserve(grown(times.Capacity()));
    for (std::size_t c = 0; c < samples_.Columns(); ++c) {
      SampleColumn& column = samples_.MutableValues(c);
      if (column.Capacity() < rows) column.Reserve(grown(column.Capacity()));
    }
  }

  bool Fail(const LineFault& fault, std::int64_t firstLine, QString& error) const {
    error = LineFaultText(fault, firstLine + static_cast<std::int64_t>(fault.line), header_);
    return false;
  }

  const CsvHeader& header_;
  const FirstRowShape& shape_;
  OpenedFile& samples_;
  PieceCopies& copies_;
  std::int64_t linesBefore_ = 1;  // the header
  bool begun_ = false;
  std::int64_t firstRaw_ = 0, firstUtc_ = 0;
  std::int64_t lastRaw_ = 0, lastPlace_ = 0, offset_ = 0;
  std::optional<std::int64_t> lastUtc_;
};

}  // namespace

FileRead ReadCsvFileAt(const ReadAt& read, std::int64_t size, ReadProgress* progress, const CsvReading& how) {
  FileRead result;
  if (size <= 0) {
    result.error = QCoreApplication::translate("OpenedFile", "Die Datei ist leer.");
    return result;
  }
  // The header and the first row are read first: they say how every piece is read.
  std::string head(
      static_cast<std::size_t>(std::min<std::int64_t>(size, 3 + kLongestHeader + 1 + kLongestLine + 2)),
      '\0');
  if (read(0, head.data(), static_cast<std::int64_t>(head.size())) !=
      static_cast<std::int64_t>(head.size())) {
    result.readFailed = true;
    result.error = ShortenedText();
    return result;
  }
  std::string_view text = head;
  std::int64_t skipped = 0;
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) {
    text.remove_prefix(3);
    skipped = 3;
  }
  if (text.empty()) {
    result.error = QCoreApplication::translate("OpenedFile", "Die Datei ist leer.");
    return result;
  }
  // Looked for within the longest header only: a binary file may have no line end for gigabytes.
  std::size_t headerEnd = text.substr(0, kLongestHeader + 1).find('\n');
  if (headerEnd == std::string_view::npos && static_cast<std::size_t>(size - skipped) > kLongestHeader)
    headerEnd = kLongestHeader + 1;
  std::string_view headerLine = text.substr(0, std::min(headerEnd, text.size()));
  if (!headerLine.empty() && headerLine.back() == '\r') headerLine.remove_suffix(1);
  // A header of this program's files is short, printable UTF-8 (in which a name may hold U+FFFD).
  const bool printable =
      headerLine.size() <= kLongestHeader &&
      std::none_of(headerLine.begin(), headerLine.end(),
                   [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }) &&
      IsUtf8(headerLine);
  if (!printable) {
    result.error = QCoreApplication::translate(
        "OpenedFile",
        "Die Datei ist keine CSV-Datei dieses Programms (ihre erste Zeile ist keine Kopfzeile).");
    return result;
  }
  QString error;
  const std::optional<CsvHeader> header = ReadCsvHeader(headerLine, error);
  if (!header) {
    result.error = error;
    return result;
  }

  OpenedFile samples;
  samples.kind = header->kind;
  for (const auto& [name, unit] : header->channels) samples.AddChannel(FileChannel{name, unit});
  const std::int64_t dataStart =
      headerEnd == std::string_view::npos ? size : skipped + static_cast<std::int64_t>(headerEnd) + 1;
  const std::string_view firstRow =
      text.substr(std::min(text.size(), static_cast<std::size_t>(dataStart - skipped)));
  const FirstRowShape shape = PeekFirstRow(*header, firstRow.substr(0, firstRow.find('\n')));
  samples.MutableTimes() = TimeColumn(shape.ticksPerSecond);
  // Room for as many rows as lines like the first would fill the file with, and a little more.
  std::size_t rowsPerPiece = 16;
  if (const std::size_t firstEnd = firstRow.find('\n'); firstEnd != std::string_view::npos && firstEnd > 0) {
    const auto lines = [&](std::int64_t bytes) {
      return static_cast<std::size_t>(bytes / static_cast<std::int64_t>(firstEnd + 1)) * 21 / 20 + 16;
    };
    samples.Reserve(lines(size - dataStart));
    rowsPerPiece = lines(std::min(how.pieceBytes, size - dataStart));
  }

  const PieceCutter pieces(read, size, dataStart, how.pieceBytes, *header, shape, rowsPerPiece);
  const std::int64_t count = pieces.Count();
  const int threads = how.threads > 0 ? how.threads : UsableCores();
  const bool parallel = threads > 1 && count > 1;
  QThreadPool pool;  // before the samples go: it waits for the copies into them
  pool.setMaxThreadCount(threads);
  PieceCopies copies(parallel ? &pool : nullptr);
  PieceJoiner joiner(*header, shape, samples, copies);
  // Each piece as it is joined: false ends the reading.
  const auto take = [&](CsvPiece& piece, std::int64_t k) {
    if (!joiner.Join(piece, error)) {
      result.error = error;
      result.readFailed = piece.shortened;
      return false;
    }
    if (progress) progress->bytesRead = pieces.End(k);
    if (how.pieceJoined) how.pieceJoined(pieces.End(k));
    if (progress && progress->cancel) {
      result.cancelled = true;
      return false;
    }
    return true;
  };
  bool whole = true;
  if (!parallel) {
    for (std::int64_t k = 0; k < count && whole; ++k) {
      CsvPiece piece = pieces.Read(k);
      whole = take(piece, k);
    }
  } else {
    // A few pieces per thread under way, read and parsed at once, joined in order as they come.
    std::atomic<bool> stop{false};
    std::deque<std::future<CsvPiece>> underWay;
    std::int64_t next = 0;
    const auto start = [&] {
      auto task = std::make_shared<std::packaged_task<CsvPiece()>>(
          [&pieces, &stop, k = next] { return stop ? CsvPiece{} : pieces.Read(k); });
      underWay.push_back(task->get_future());
      pool.start([task] { (*task)(); });
      ++next;
    };
    try {
      while (next < count && underWay.size() < static_cast<std::size_t>(2 * threads)) start();
      for (std::int64_t k = 0; k < count && whole; ++k) {
        CsvPiece piece = underWay.front().get();
        underWay.pop_front();
        whole = take(piece, k);
        if (whole && next < count) start();
      }
    } catch (...) {
      stop = true;
      pool.waitForDone();
      throw;
    }
    stop = true;
    pool.waitForDone();
    copies.Wait();
  }
  if (!whole) return result;
  if (samples.Rows() == 0) {
    result.error =
        samples.tornLine
            ? QCoreApplication::translate(
                  "OpenedFile", "Die Datei enthält nur die Kopfzeile und eine abgeschnittene Zeile.")
            : QCoreApplication::translate("OpenedFile", "Die Datei enthält nur die Kopfzeile, keine Werte.");
    return result;
  }
  if (progress) progress->bytesRead = size;
  samples.Finish(threads);
  result.file = std::move(samples);
  return result;
}

FileRead ReadCsvFile(std::string_view text, ReadProgress* progress, const CsvReading& how) {
  const ReadAt read = [text](std::int64_t offset, char* into, std::int64_t bytes) -> std::int64_t {
    const auto from =
        static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(text.size())));
    const std::size_t n = std::min(static_cast<std::size_t>(bytes), text.size() - from);
    std::memcpy(into, text.data() + from, n);
    return static_cast<std::int64_t>(n);
  };
  return ReadCsvFileAt(read, static_cast<std::int64_t>(text.size()), progress, how);
}
