// Reading a sigrok session. A session is small on the disk and large in memory (a gap held
// sample by sample packs a thousand to one), and a hostile one need not hold what its entries say.
// So the entries' sizes are checked against the metadata and against the memory budget before
// anything is unpacked, and each entry is unpacked through a small buffer straight into the
// columns, never taking more than it said.
#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "SigrokChannelNames.h"
#include "SigrokSession.h"

namespace {

// Far more than any device's channels and names take.
constexpr zip_uint64_t kMetadataLimit = 1 << 20;

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

QString ZipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

float FloatAt(const unsigned char* bytes) {
  const std::uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
  return std::bit_cast<float>(bits);
}

// "100 Hz", "1 kHz", "2.5 MHz" as sigrok writes a sample rate.
std::optional<double> ParseSamplerate(QString text) {
  text = text.trimmed();
  static const QRegularExpression rate(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*([kMG]?)(?:Hz)?$"));
  const auto match = rate.match(text);
  if (!match.hasMatch()) return std::nullopt;
  double value = match.captured(1).toDouble();
  const QString prefix = match.captured(2);
  if (prefix == QLatin1String("k")) value *= 1e3;
  if (prefix == QLatin1String("M")) value *= 1e6;
  if (prefix == QLatin1String("G")) value *= 1e9;
  return value > 0 && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// What an entry says it holds unpacked and packed; nothing where it does not say.
struct EntrySize {
  zip_int64_t index;
  std::uint64_t size;
  std::uint64_t packed;
};
std::optional<EntrySize> SizeOf(zip_t* archive, zip_int64_t index) {
  zip_stat_t stat;
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE))
    return std::nullopt;
  return EntrySize{index, stat.size, (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0};
}

// Unpacks the entry through a small buffer, handing each piece to `take`, and checks that it holds
// exactly what it said: a wrong checksum, fewer bytes, or more (a packed stream that goes on past
// its size) is a failure, found without taking more than the size. Stops after `wanted` bytes
// where that is less. `read` is told each piece's length; false from it stops the unpacking.
enum class Unpacked { Whole, Stopped, Broken };
template <typename Take>
Unpacked Unpack(zip_t* archive, const EntrySize& entry, std::uint64_t wanted, Take&& take) {
  std::unique_ptr<zip_file_t, ZipFileCloser> file(
      zip_fopen_index(archive, static_cast<zip_uint64_t>(entry.index), 0));
  if (!file) return Unpacked::Broken;
  std::array<unsigned char, 1 << 16> buffer;
  const std::uint64_t limit = std::min(wanted, entry.size);
  for (std::uint64_t got = 0; got < limit;) {
    const zip_int64_t count =
        zip_fread(file.get(), buffer.data(), std::min<std::uint64_t>(buffer.size(), limit - got));
    if (count <= 0) return Unpacked::Broken;
    got += static_cast<std::uint64_t>(count);
    if (!take(buffer.data(), static_cast<std::size_t>(count))) return Unpacked::Stopped;
  }
  if (limit < entry.size) return Unpacked::Whole;
  // At its end the stream has nothing more, and libzip checks the checksum.
  return zip_fread(file.get(), buffer.data(), 1) == 0 ? Unpacked::Whole : Unpacked::Broken;
}

QString DataSize(std::uint64_t bytes) {
  return QLocale().formattedDataSize(static_cast<qint64>(std::min<std::uint64_t>(bytes, INT64_MAX)), 1,
                                     QLocale::DataSizeSIFormat);
}

}  // namespace

std::uint64_t SigrokColumnsBytes(std::uint64_t rows, std::size_t channels, double samplerate) {
  // 32-bit floats, the pyramid's sixth of that, two bytes and a bit a row for the times. A step of
  // 65535 µs or more (15 Hz and slower) is too long for those two bytes: the time column keeps each
  // row's apart, 16 bytes more, in a vector that holds up to three times that while it grows.
  const long double times = std::ceil(1e6 / samplerate) >= 65535 ? 2.5L + 48 : 2.5L;
  const long double bytes =
      static_cast<long double>(rows) * (static_cast<long double>(channels) * (4.0L + 4.0L / 6) + times);
  return bytes >= 1.8e19L ? UINT64_MAX : static_cast<std::uint64_t>(bytes);
}

std::uint64_t SigrokMemoryBudget() {
  std::uint64_t budget = std::uint64_t{4} << 30;
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    budget = std::min(budget, static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 2);
#endif
  return budget;
}

FileRead ReadSigrokSession(const QString& path, ReadProgress* progress, std::uint64_t memoryBudget,
                           const std::function<void()>& entryRead) {
  FileRead result;
  // Held open beside libzip's own descriptor of the file: a read that fails where the file has
  // become shorter than it was (emptied or cut by another program) says so, rather than calling
  // the session damaged.
  QFile file(path);
  const qint64 sizeAtStart = file.open(QIODevice::ReadOnly) ? file.size() : -1;
  const auto failed = [&](QString damaged) {
    result.readFailed = sizeAtStart >= 0 && file.size() < sizeAtStart;
    result.error = result.readFailed
                       ? QCoreApplication::translate("OpenedFile", "Die Datei wurde beim Lesen gekürzt.")
                       : std::move(damaged);
    return result;
  };
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.toUtf8().constData(), ZIP_RDONLY, &code));
  if (!archive)
    return failed(QCoreApplication::translate("OpenedFile", "%1 ist kein lesbares ZIP-Archiv: %2")
                      .arg(path, ZipError(code)));
  const zip_int64_t metadataIndex = zip_name_locate(archive.get(), "metadata", 0);
  const std::optional<EntrySize> metadataSize =
      metadataIndex < 0 ? std::nullopt : SizeOf(archive.get(), metadataIndex);
  if (!metadataSize) {
    result.error = QCoreApplication::translate(
        "OpenedFile", "Die Datei ist ein ZIP-Archiv, aber keine sigrok-Sitzung (ihr fehlen die Metadaten).");
    return result;
  }
  if (metadataSize->size > kMetadataLimit) {
    result.error =
        QCoreApplication::translate("OpenedFile",
                                    "Die sigrok-Sitzung ist zu groß: Ihre Metadaten sind ausgepackt "
                                    "%1, mehr als die %2, die hier gelesen werden.")
            .arg(DataSize(metadataSize->size), DataSize(kMetadataLimit));
    return result;
  }
  QByteArray metadata;
  if (Unpack(archive.get(), *metadataSize, metadataSize->size,
             [&](const unsigned char* bytes, std::size_t count) {
               metadata.append(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count));
               return true;
             }) != Unpacked::Whole)
    return failed(QCoreApplication::translate(
        "OpenedFile", "Die sigrok-Sitzung ist beschädigt: Ihre Metadaten lassen sich nicht lesen."));
  if (entryRead) entryRead();
  std::uint64_t packedRead = metadataSize->packed;
  if (progress) progress->bytesRead = static_cast<std::int64_t>(packedRead);

  // The first device's section: its rate and its analog channels' names by index.
  std::optional<double> samplerate;
  std::map<int, QString> analogNames;
  bool logic = false, inDevice = false;
  static const QRegularExpression analogKey(QStringLiteral("^analog([0-9]{1,9})$"));
  for (const QString& rawLine : QString::fromUtf8(metadata).split(QLatin1Char('\n'))) {
    const QString line = rawLine.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      inDevice = line == QLatin1String("[device 1]");
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (!inDevice || equals < 0) continue;
    const QString key = line.left(equals).trimmed(), value = line.mid(equals + 1).trimmed();
    if (key == QLatin1String("samplerate")) samplerate = ParseSamplerate(value);
    if (key == QLatin1String("total probes") && value.toInt() > 0) logic = true;
    if (const auto match = analogKey.match(key); match.hasMatch())
      analogNames[match.captured(1).toInt()] = UnescapeSigrokValue(value);
  }
  if (analogNames.empty()) {
    result.error =
        logic
            ? QCoreApplication::translate(
                  "OpenedFile", "Die sigrok-Sitzung enthält nur Logikkanäle, keine analogen Kanäle.")
            : QCoreApplication::translate("OpenedFile", "Die sigrok-Sitzung enthält keine analogen Kanäle.");
    return result;
  }
  if (!samplerate) {
    result.error =
        QCoreApplication::translate("OpenedFile", "Die sigrok-Sitzung nennt keine gültige Abtastrate.");
    return result;
  }

  // Each named channel's chunks in their order, with what they say they hold: whole floats.
  std::map<int, std::map<int, EntrySize>> chunks;
  static const QRegularExpression chunkName(QStringLiteral("^analog-1-([0-9]{1,9})-([0-9]{1,9})$"));
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t index = 0; index < entries; ++index) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), 0);
    const auto match = name ? chunkName.match(QString::fromUtf8(name)) : QRegularExpressionMatch();
    if (!match.hasMatch() || !analogNames.contains(match.captured(1).toInt())) continue;
    const std::optional<EntrySize> size = SizeOf(archive.get(), index);
    if (!size || size->size % 4 != 0) {
      result.error =
          QCoreApplication::translate(
              "OpenedFile", "Die sigrok-Sitzung ist beschädigt: Die Werte von „%1“ lassen sich nicht lesen.")
              .arg(analogNames[match.captured(1).toInt()]);
      return result;
    }
    chunks[match.captured(1).toInt()][match.captured(2).toInt()] = *size;
  }
  // Channels of unequal length are cut to the shortest.
  std::uint64_t rows = UINT64_MAX;
  for (const auto& [index, name] : analogNames) {
    std::uint64_t samples = 0;
    for (const auto& [chunk, entry] : chunks[index])
      samples = std::min(samples + entry.size / 4, UINT64_MAX / 8);
    rows = std::min(rows, samples);
  }
  if (rows == 0) {
    result.error = QCoreApplication::translate("OpenedFile", "Die sigrok-Sitzung enthält keine Werte.");
    return result;
  }
  const std::uint64_t needed = SigrokColumnsBytes(rows, analogNames.size(), *samplerate);
  if (needed > memoryBudget) {
    result.error =
        QCoreApplication::translate(
            "OpenedFile",
            "Die sigrok-Sitzung ist zu groß: Ihre %1 Werte je Kanal bräuchten ausgepackt etwa %2 "
            "Speicher, mehr als die %3, die eine Datei hier belegen darf.")
            .arg(QLocale().toString(static_cast<qulonglong>(rows)), DataSize(needed), DataSize(memoryBudget));
    return result;
  }
  // Times in microseconds from the sample rate; the last one has to fit them.
  if (static_cast<double>(rows - 1) * 1e6 / *samplerate > 9e18) {
    result.error =
        QCoreApplication::translate("OpenedFile", "Die sigrok-Sitzung nennt keine gültige Abtastrate.");
    return result;
  }

  OpenedFile samples;
  samples.kind = FileKind::SigrokSession;
  for (const auto& [index, sigrokName] : analogNames) {
    const NameAndUnit named = SigrokNameAndUnit(sigrokName);
    SampleColumn values;
    values.Reserve(static_cast<std::size_t>(rows));
    for (const auto& chunkAndEntry : chunks[index]) {
      const auto& entry = chunkAndEntry.second;  // not a binding: clang 14 lets no lambda capture one
      const std::uint64_t left = rows - values.Size();
      if (left == 0) break;
      std::uint64_t unpacked = 0;
      const Unpacked end =
          Unpack(archive.get(), entry, left * 4, [&](const unsigned char* bytes, std::size_t count) {
            // Pieces come in whole floats: the buffer's size and every piece's are multiples of four.
            for (std::size_t k = 0; k + 4 <= count; k += 4) {
              const float value = FloatAt(bytes + k);
              // Volts with three decimals, as the program keeps them, stay exact thousandths.
              const double thousandths = std::nearbyint(static_cast<double>(value) * 1000.0);
              if (std::isfinite(value) && std::abs(thousandths) <= 32767 &&
                  static_cast<float>(thousandths / 1000.0) == value)
                values.AppendThousandths(static_cast<std::int64_t>(thousandths));
              else
                values.AppendFloat(value);
            }
            unpacked += count;
            if (!progress) return true;
            progress->bytesRead = static_cast<std::int64_t>(
                packedRead +
                static_cast<std::uint64_t>(static_cast<double>(entry.packed) * static_cast<double>(unpacked) /
                                           static_cast<double>(entry.size)));
            return !progress->cancel;
          });
      if (end == Unpacked::Stopped) {
        result.cancelled = true;
        return result;
      }
      if (end == Unpacked::Broken || unpacked % 4 != 0)
        return failed(QCoreApplication::translate(
                          "OpenedFile",
                          "Die sigrok-Sitzung ist beschädigt: Die Werte von „%1“ lassen sich nicht lesen.")
                          .arg(sigrokName));
      packedRead += entry.packed;
      if (entryRead) entryRead();
    }
    samples.AddChannel(FileChannel{named.name, named.unit}, std::move(values));
  }
  if (progress) progress->bytesRead = static_cast<std::int64_t>(packedRead);
  TimeColumn& times = samples.MutableTimes();
  times = TimeColumn(1000000);
  times.Reserve(static_cast<std::size_t>(rows));
  for (std::uint64_t row = 0; row < rows; ++row)
    times.Append(std::llround(static_cast<double>(row) * 1e6 / *samplerate));
  samples.Finish();
  result.file = std::move(samples);
  return result;
}
