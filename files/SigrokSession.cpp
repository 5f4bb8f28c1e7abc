#include "SigrokSession.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <memory>
#include <numeric>
#include <string>

#include "SigrokChannelNames.h"

namespace {

// One channel's samples, made while libzip reads them: the channel's one chunk.
class ChunkSource {
 public:
  ChunkSource(const SampleColumn& values, std::span<const std::size_t> holds, std::uint64_t samples)
      : values_(values), holds_(holds), samples_(samples) {
    zip_error_init(&error_);
  }
  ~ChunkSource() { zip_error_fini(&error_); }
  ChunkSource(const ChunkSource&) = delete;
  ChunkSource& operator=(const ChunkSource&) = delete;

  static zip_int64_t Call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ChunkSource*>(state)->Answer(data, length, command);
  }

 private:
  zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        row_ = 0;
        held_ = 0;
        made_ = 0;
        return 0;
      case ZIP_SOURCE_READ: return Read(static_cast<unsigned char*>(data), length);
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:  // the source's state is the writer's, freed after the archive
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = samples_ * 4;
        stat->mtime = std::time(nullptr);
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  // Whole floats, little-endian whatever the machine's order, each row's value as often as it is
  // held.
  zip_int64_t Read(unsigned char* out, zip_uint64_t length) {
    std::uint64_t room = std::min<std::uint64_t>(length / 4, samples_ - made_);
    if (room == 0 && length > 0 && made_ < samples_) {
      zip_error_set(&error_, ZIP_ER_INVAL, 0);
      return -1;
    }
    const std::uint64_t made = room;
    while (room > 0) {
      const std::size_t holds = holds_.empty() ? 1 : holds_[row_];
      const std::uint64_t times = std::min<std::uint64_t>(holds - held_, room);
      auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(values_.At(row_)));
      const unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                      static_cast<unsigned char>(bits >> 16),
                                      static_cast<unsigned char>(bits >> 24)};
      for (std::uint64_t n = 0; n < times; ++n, out += 4) std::copy_n(bytes, 4, out);
      room -= times;
      held_ += times;
      if (held_ == holds) {
        ++row_;
        held_ = 0;
      }
    }
    made_ += made;
    return static_cast<zip_int64_t>(made * 4);
  }

  const SampleColumn& values_;
  std::span<const std::size_t> holds_;
  const std::uint64_t samples_;
  std::size_t row_ = 0, held_ = 0;
  std::uint64_t made_ = 0;
  zip_error_t error_;
};

QByteArray Metadata(const std::vector<NameAndUnit>& channels, std::uint64_t samplerate) {
  const QStringList names = SigrokChannelNames(channels);
  QString metadata =
      QStringLiteral("[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=%1 Hz\ntotal analog=%2\n")
          .arg(samplerate)
          .arg(names.size());
  for (qsizetype k = 0; k < names.size(); ++k)
    metadata += QStringLiteral("analog%1=%2\n").arg(k + 1).arg(EscapeSigrokValue(names[k]));
  return metadata.toUtf8();
}

// Adds the session's entries to the archive; what they read from (the metadata, the channels' state)
// is kept in `kept` until the archive is closed, when libzip reads them.
struct Kept {
  QByteArray metadata;
  std::vector<std::unique_ptr<ChunkSource>> chunks;
};

bool AddEntries(zip_t* archive, const SampleStore& samples, const std::vector<NameAndUnit>& channels,
                const SigrokLayout& layout, Kept& kept) {
  const auto add = [&](const std::string& name, zip_source_t* source) {
    if (source && zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0)
      return true;
    zip_source_free(source);
    return false;
  };
  static const char version = '2';
  kept.metadata = Metadata(channels, layout.hertz);
  if (!add("version", zip_source_buffer(archive, &version, 1, 0)) ||
      !add("metadata", zip_source_buffer(archive, kept.metadata.constData(),
                                         static_cast<zip_uint64_t>(kept.metadata.size()), 0)))
    return false;
  const std::uint64_t count = layout.SamplesPerChannel(samples.Rows());
  for (std::size_t k = 0; k < samples.Columns(); ++k) {
    kept.chunks.push_back(std::make_unique<ChunkSource>(samples.Values(k), layout.holds, count));
    if (!add("analog-1-" + std::to_string(k + 1) + "-1",
             zip_source_function(archive, &ChunkSource::Call, kept.chunks.back().get())))
      return false;
  }
  return true;
}

// A new, empty file as libzip's target: what libzip writes goes to the descriptor as it comes,
// instead of into a temporary file of libzip's own beside it, so that the caller decides how the
// file is made whole (QSaveFile's rename after a flush to the disk).
class FileTarget {
 public:
  explicit FileTarget(int fd) : fd_(fd) { zip_error_init(&error_); }
  ~FileTarget() { zip_error_fini(&error_); }
  FileTarget(const FileTarget&) = delete;
  FileTarget& operator=(const FileTarget&) = delete;

  int Failure() const { return failure_; }

  static zip_int64_t Call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<FileTarget*>(state)->Answer(data, length, command);
  }

 private:
  zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_STAT: {  // empty: there is no archive yet to read
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = 0;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_READ:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_SEEK:
      case ZIP_SOURCE_TELL:
      case ZIP_SOURCE_BEGIN_WRITE:
      case ZIP_SOURCE_COMMIT_WRITE:
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
      case ZIP_SOURCE_FREE: return 0;
      case ZIP_SOURCE_WRITE: return Write(static_cast<const char*>(data), length);
      case ZIP_SOURCE_SEEK_WRITE: {
        const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
        if (!seek) return -1;
        return ::lseek(fd_, seek->offset, seek->whence) < 0 ? Fail(ZIP_ER_SEEK) : 0;
      }
      case ZIP_SOURCE_TELL_WRITE: {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        return at < 0 ? Fail(ZIP_ER_TELL) : at;
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  zip_int64_t Write(const char* data, zip_uint64_t length) {
    for (zip_uint64_t left = length; left > 0;) {
      const ssize_t count = ::write(fd_, data, left);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        if (count == 0) errno = ENOSPC;
        return Fail(ZIP_ER_WRITE);
      }
      data += count;
      left -= static_cast<zip_uint64_t>(count);
    }
    return static_cast<zip_int64_t>(length);
  }

  zip_int64_t Fail(int code) {
    failure_ = errno != 0 ? errno : EIO;
    zip_error_set(&error_, code, failure_);
    return -1;
  }

  const int fd_;
  int failure_ = 0;
  zip_error_t error_;
};

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

}  // namespace

SigrokRate SigrokRateFor(std::int64_t step, std::int64_t ticksPerSecond) {
  const std::int64_t ticks = std::max<std::int64_t>(step, 1);
  const std::int64_t hertz = ticksPerSecond / std::gcd(ticksPerSecond, ticks);
  return {static_cast<std::uint64_t>(hertz), static_cast<int>(hertz * ticks / ticksPerSecond)};
}

std::vector<std::size_t> SigrokHolds(std::size_t rows,
                                     const std::function<std::int64_t(std::size_t)>& ticksOf,
                                     std::int64_t ticksPerSecond, SigrokRate rate) {
  std::vector<std::size_t> holds(rows);
  if (rows == 0) return holds;
  const auto hertz = static_cast<std::int64_t>(rate.hertz);
  // The nearest sample, halves up, in whole numbers: a day in microseconds times a megahertz
  // stays far within 64 bits.
  const auto startOf = [&](std::int64_t ticks) {
    return static_cast<std::size_t>(
        std::max<std::int64_t>(0, (2 * ticks * hertz + ticksPerSecond) / (2 * ticksPerSecond)));
  };
  std::size_t written = 0;
  std::size_t start = startOf(ticksOf(0));
  bool single = true;
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t end =
        row + 1 < rows ? startOf(ticksOf(row + 1)) : start + static_cast<std::size_t>(rate.hold);
    holds[row] = std::max(end, written + 1) - written;
    written += holds[row];
    single = single && holds[row] == 1;
    start = end;
  }
  if (single) holds.clear();
  return holds;
}

std::uint64_t SigrokLayout::SamplesPerChannel(std::size_t rows) const {
  return holds.empty() ? rows : std::reduce(holds.begin(), holds.end(), std::uint64_t{0});
}

SigrokLayout SigrokLayoutFor(const SampleStore& samples) {
  const std::size_t rows = samples.Rows();
  const TimeColumn& times = samples.Times();
  if (rows == 0 || times.Size() != rows) return {};
  const std::int64_t perSecond = times.TicksPerSecond();
  const std::int64_t span = times.At(rows - 1) - times.At(0);

  // Rows at a whole rate that their times were rounded from (a session at 3 Hz read in
  // microseconds steps 333333 and 333334 ticks) go at that rate, one sample each: no step is a
  // whole number of samples of any other rate short of a megahertz.
  if (rows > 1 && span > 0) {
    const double rate = std::nearbyint(static_cast<double>(rows - 1) * static_cast<double>(perSecond) /
                                       static_cast<double>(span));
    bool even = rate >= 1;
    std::int64_t at = 0;
    for (std::size_t row = 1; even && row < rows; ++row) {
      at += times.StepAt(row);
      even = at == std::llround(static_cast<double>(row) * static_cast<double>(perSecond) / rate);
    }
    if (even) return {static_cast<std::uint64_t>(rate), {}};
  }

  // Otherwise the rate that the step most rows take is a whole number of samples of; each row starts
  // at the sample nearest its own time and holds until the next, so a gap in a log holds the row
  // before it and the rows after it keep their times. Not the rate that every row's time fits: the
  // program writes times in milliseconds, and one row a millisecond off its interval would make a
  // day's log at 10 ms a session at 1 kHz, ten times the samples. A row off the step's grid moves to
  // the nearest sample, half a sample at most.
  const SigrokRate rate = SigrokRateFor(rows > 1 ? times.TypicalStep() : perSecond, perSecond);
  std::int64_t at = 0;
  return {rate.hertz, SigrokHolds(
                          rows, [&](std::size_t row) { return row == 0 ? at = 0 : at += times.StepAt(row); },
                          perSecond, rate)};
}

std::uint64_t SigrokUnpackedBytes(const SampleStore& samples, const SigrokLayout& layout) {
  return layout.SamplesPerChannel(samples.Rows()) * samples.Columns() * 4;
}

std::vector<NameAndUnit> NamesAndUnits(const OpenedFile& file) {
  std::vector<NameAndUnit> channels;
  for (const FileChannel& channel : file.channels) channels.push_back({channel.name, channel.unit});
  return channels;
}

QByteArray SigrokSessionBytes(const SampleStore& samples, const std::vector<NameAndUnit>& channels,
                              const SigrokLayout& layout) {
  if (layout.hertz == 0 || samples.Rows() == 0) return {};
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!memory) return {};
  // Kept once more for reading it after the close; a failed open leaves it with us alone.
  zip_source_keep(memory);
  const auto release = [&] { zip_source_free(memory); };
  Kept kept;  // before the archive, which reads it until it is closed or discarded
  std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(memory, ZIP_TRUNCATE, nullptr));
  if (!archive) {
    release();
    release();
    return {};
  }
  if (!AddEntries(archive.get(), samples, channels, layout, kept) || zip_close(archive.get()) != 0) {
    archive.reset();
    release();
    return {};
  }
  archive.release();

  QByteArray bytes;
  if (zip_source_open(memory) == 0) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
      bytes.resize(static_cast<qsizetype>(stat.size));
      if (zip_source_read(memory, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
        bytes.clear();
    }
    zip_source_close(memory);
  }
  release();
  return bytes;
}

int WriteSigrokSession(int fd, const OpenedFile& samples, const SigrokLayout& layout) {
  if (layout.hertz == 0 || samples.Rows() == 0) return EINVAL;
  FileTarget target(fd);
  zip_source_t* source = zip_source_function_create(&FileTarget::Call, &target, nullptr);
  if (!source) return ENOMEM;
  Kept kept;  // before the archive, which reads it until it is closed or discarded
  std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(source, ZIP_TRUNCATE, nullptr));
  if (!archive) {
    zip_source_free(source);
    return EIO;
  }
  if (!AddEntries(archive.get(), samples, NamesAndUnits(samples), layout, kept) ||
      zip_close(archive.get()) != 0)
    return target.Failure() != 0 ? target.Failure() : EIO;
  archive.release();
  return 0;
}

QByteArray SigrokSessionOf(const OpenedFile& file) {
  return SigrokSessionBytes(file, NamesAndUnits(file), SigrokLayoutFor(file));
}
