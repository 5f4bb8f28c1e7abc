#include "SigrokSession.h"

#include <zip.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

QString ZipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

// Little-endian float32 bytes, whatever the machine's order.
void AppendFloat(std::vector<char>& out, float value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k, bits >>= 8) out.push_back(static_cast<char>(bits & 0xFF));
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
  return value > 0 ? std::optional(value) : std::nullopt;
}

std::optional<QByteArray> ReadEntry(zip_t* archive, zip_int64_t index) {
  zip_stat_t stat;
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || stat.size > (std::uint64_t{1} << 32))
    return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) return std::nullopt;
  QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  if (read < 0 || static_cast<std::uint64_t>(read) != stat.size) return std::nullopt;
  return bytes;
}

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

QByteArray SigrokSessionBytes(const KeptSamples& samples, std::uint64_t samplerate,
                              std::span<const std::size_t> holds) {
  // Built in memory, so that the file is written whole or not at all, as every save is.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory) return {};
  // Kept once more for reading it after the close; a failed open leaves it with us alone.
  zip_source_keep(memory);
  const auto release = [&] { zip_source_free(memory); };
  Archive archive(zip_open_from_source(memory, ZIP_TRUNCATE, &error));
  if (!archive) {
    release();
    release();
    return {};
  }

  QString metadata =
      QStringLiteral("[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=%1 Hz\ntotal analog=%2\n")
          .arg(samplerate)
          .arg(samples.channels.size());
  for (std::size_t k = 0; k < samples.channels.size(); ++k)
    metadata += QStringLiteral("analog%1=%2\n").arg(k + 1).arg(samples.channels[k].name);

  // libzip reads the buffers when the archive is closed: they live until then.
  std::vector<std::vector<char>> buffers;
  buffers.reserve(samples.channels.size() + 2);
  const auto add = [&](const std::string& name, std::vector<char> bytes) {
    buffers.push_back(std::move(bytes));
    zip_source_t* source = zip_source_buffer(archive.get(), buffers.back().data(), buffers.back().size(), 0);
    if (source && zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0)
      return true;
    zip_source_free(source);
    return false;
  };
  const QByteArray metadataBytes = metadata.toUtf8();
  bool added =
      add("version", {'2'}) && add("metadata", std::vector<char>(metadataBytes.begin(), metadataBytes.end()));
  const std::size_t written =
      holds.empty() ? samples.Rows() : std::reduce(holds.begin(), holds.end(), std::size_t{0});
  for (std::size_t k = 0; added && k < samples.channels.size(); ++k) {
    const SampleColumn& values = samples.channels[k].values;
    std::vector<char> bytes;
    bytes.reserve(written * sizeof(float));
    for (std::size_t row = 0; row < values.Size(); ++row) {
      const auto value = static_cast<float>(values.At(row));
      const std::size_t times = row < holds.size() ? holds[row] : 1;
      for (std::size_t n = 0; n < times; ++n) AppendFloat(bytes, value);
    }
    added = add("analog-1-" + std::to_string(k + 1) + "-1", std::move(bytes));
  }
  if (!added || zip_close(archive.get()) != 0) {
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

QByteArray KeptSigrokBytes(const KeptSamples& samples) {
  const std::size_t rows = samples.Rows();
  const TimeColumn& times = samples.times;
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
    if (even) return SigrokSessionBytes(samples, static_cast<std::uint64_t>(rate));
  }

  // Otherwise the rate that the step most rows take is a whole number of samples of; each row starts
  // at the sample nearest its own time and holds until the next, so a gap in a log holds the row
  // before it and the rows after it keep their times. Not the rate that every row's time fits: the
  // program writes times in milliseconds, and one row a millisecond off its interval would make a
  // day's log at 10 ms a session at 1 kHz, ten times the samples. A row off the step's grid moves to
  // the nearest sample, half a sample at most.
  const SigrokRate rate = SigrokRateFor(rows > 1 ? times.TypicalStep() : perSecond, perSecond);
  std::int64_t at = 0;
  const std::vector<std::size_t> holds = SigrokHolds(
      rows, [&](std::size_t row) { return row == 0 ? at = 0 : at += times.StepAt(row); }, perSecond, rate);
  return SigrokSessionBytes(samples, rate.hertz, holds);
}

KeptRead ReadSigrokSession(const QString& path, ReadProgress* progress) {
  KeptRead result;
  int code = 0;
  Archive archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
  if (!archive) {
    result.error = QCoreApplication::translate("KeptFile", "%1 ist kein lesbares ZIP-Archiv: %2")
                       .arg(path, ZipError(code));
    return result;
  }
  const zip_int64_t metadataIndex = zip_name_locate(archive.get(), "metadata", 0);
  const std::optional<QByteArray> metadata =
      metadataIndex < 0 ? std::nullopt : ReadEntry(archive.get(), metadataIndex);
  if (!metadata) {
    result.error = QCoreApplication::translate(
        "KeptFile", "Die Datei ist ein ZIP-Archiv, aber keine sigrok-Sitzung (ihr fehlen die Metadaten).");
    return result;
  }

  // The first device's section: its rate and its analog channels' names by index.
  std::optional<double> samplerate;
  std::map<int, QString> analogNames;
  bool logic = false, inDevice = false;
  static const QRegularExpression analogKey(QStringLiteral("^analog([0-9]+)$"));
  for (const QString& rawLine : QString::fromUtf8(*metadata).split(QLatin1Char('\n'))) {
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
      analogNames[match.captured(1).toInt()] = value;
  }
  if (analogNames.empty()) {
    result.error =
        logic ? QCoreApplication::translate(
                    "KeptFile", "Die sigrok-Sitzung enthält nur Logikkanäle, keine analogen Kanäle.")
              : QCoreApplication::translate("KeptFile", "Die sigrok-Sitzung enthält keine analogen Kanäle.");
    return result;
  }
  if (!samplerate) {
    result.error =
        QCoreApplication::translate("KeptFile", "Die sigrok-Sitzung nennt keine gültige Abtastrate.");
    return result;
  }

  // Each channel's chunks in their order.
  std::map<int, std::map<int, zip_int64_t>> chunks;
  static const QRegularExpression chunkName(QStringLiteral("^analog-1-([0-9]+)-([0-9]+)$"));
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t index = 0; index < entries; ++index) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), 0);
    if (!name) continue;
    if (const auto match = chunkName.match(QString::fromUtf8(name)); match.hasMatch())
      chunks[match.captured(1).toInt()][match.captured(2).toInt()] = index;
  }

  KeptSamples samples;
  samples.kind = KeptKind::SigrokSession;
  for (const auto& [index, name] : analogNames) {
    KeptChannel channel{name, QStringLiteral("V"), {}, {}};
    for (const auto& [chunk, entry] : chunks[index]) {
      const std::optional<QByteArray> bytes = ReadEntry(archive.get(), entry);
      if (!bytes || bytes->size() % 4 != 0) {
        result.error =
            QCoreApplication::translate(
                "KeptFile", "Die sigrok-Sitzung ist beschädigt: Die Werte von „%1“ lassen sich nicht lesen.")
                .arg(name);
        return result;
      }
      const auto* data = reinterpret_cast<const unsigned char*>(bytes->constData());
      channel.values.Reserve(channel.values.Size() + static_cast<std::size_t>(bytes->size() / 4));
      for (qsizetype k = 0; k + 4 <= bytes->size(); k += 4) {
        const float value = FloatAt(data + k);
        // Volts with three decimals, as the program keeps them, stay exact thousandths.
        const double thousandths = std::nearbyint(static_cast<double>(value) * 1000.0);
        if (std::isfinite(value) && std::abs(thousandths) <= 32767 &&
            static_cast<float>(thousandths / 1000.0) == value)
          channel.values.AppendThousandths(static_cast<std::int64_t>(thousandths));
        else
          channel.values.AppendFloat(value);
      }
      if (progress && progress->cancel) {
        result.cancelled = true;
        return result;
      }
    }
    samples.channels.push_back(std::move(channel));
  }
  // Channels of unequal length are cut to the shortest.
  std::size_t rows = samples.channels.front().values.Size();
  for (const KeptChannel& channel : samples.channels) rows = std::min(rows, channel.values.Size());
  if (rows == 0) {
    result.error = QCoreApplication::translate("KeptFile", "Die sigrok-Sitzung enthält keine Werte.");
    return result;
  }
  for (KeptChannel& channel : samples.channels) channel.values.Truncate(rows);
  // Times in microseconds from the sample rate.
  samples.times = TimeColumn(1000000);
  samples.times.Reserve(rows);
  for (std::size_t row = 0; row < rows; ++row)
    samples.times.Append(std::llround(static_cast<double>(row) * 1e6 / *samplerate));
  samples.Finish();
  result.samples = std::move(samples);
  return result;
}
