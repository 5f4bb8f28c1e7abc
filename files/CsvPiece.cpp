#include "CsvPiece.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

std::optional<CsvHeader> ReadCsvHeader(std::string_view line, QString& error) {
  CsvHeader header;
  const bool tabs = line.find('\t') != std::string_view::npos;
  header.separator = tabs ? '\t' : line.find(';') != std::string_view::npos ? ';' : ',';
  header.decimalMark = header.separator == ';' ? ',' : '.';
  header.otherMark = tabs ? ',' : header.decimalMark;
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  const QStringList names = text.split(QLatin1Char(header.separator));
  static const QRegularExpression channel(QStringLiteral("^Ch([1-8])(?:/V| in V)$"));
  // The first "/" parts name and unit: a unit may hold one ("m³/h").
  static const QRegularExpression named(QStringLiteral("^([^/]+)/(.+)$"));
  bool seconds = false, utc = false, ownChannels = false;
  for (qsizetype k = 0; k < names.size(); ++k) {
    const QString& name = names[k];
    const bool channelsBegun = !header.channels.empty();
    if (name == QLatin1String("utc") && k == 0) {
      utc = true;
      header.columns.push_back(ColumnKind::Utc);
    } else if (name == QLatin1String("t/s") && !channelsBegun && !seconds) {
      seconds = true;
      header.columns.push_back(ColumnKind::Seconds);
    } else if (const auto match = channel.match(name); match.hasMatch()) {
      ownChannels = true;
      header.columns.push_back(ColumnKind::Value);
      header.channels.emplace_back(QStringLiteral("Ch") + match.captured(1), QStringLiteral("V"));
    } else if (const auto unit = named.match(name); unit.hasMatch() && ownChannels) {
      header.columns.push_back(ColumnKind::Value);
      header.channels.emplace_back(unit.captured(1), unit.captured(2));
    } else {
      error = QCoreApplication::translate(
                  "OpenedFile", "Zeile 1, Spalte %1: „%2“ ist keine Spalte der Dateien dieses Programms.")
                  .arg(k + 1)
                  .arg(name.left(40));
      return std::nullopt;
    }
  }
  if (!ownChannels) {
    error = QCoreApplication::translate("OpenedFile",
                                        "Zeile 1: Die Kopfzeile nennt keinen Kanal (Ch1/V … Ch8/V).");
    return std::nullopt;
  }
  if (utc && !seconds) {
    error = QCoreApplication::translate("OpenedFile", "Zeile 1: Nach „utc“ fehlt die Spalte „t/s“.");
    return std::nullopt;
  }
  header.kind = tabs ? (seconds ? FileKind::TimeText : FileKind::XyText)
                     : (seconds ? FileKind::TimeCsv : FileKind::XyCsv);
  return header;
}

namespace {

// A decimal number as the program writes them: [sign] digits [mark digits] [e [sign] digits].
struct Decimal {
  std::int64_t mantissa = 0;
  int exponent = 0;  // value = mantissa * 10^exponent
};

enum class NumberRead { Ok, NotNumber, OutOfRange };

// No file of the program's has an exponent; a hand-made one beyond this is refused, which keeps
// every value and its conversions well within a double.
constexpr int kLargestExponent = 99;

// Any number in the shape above, however many digits it has.
NumberRead ParseAnyDecimal(const char* p, const char* end, char mark, char otherMark, Decimal& out) {
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::int64_t mantissa = 0;
  int digits = 0, significant = 0, decimals = 0, dropped = 0;
  bool fraction = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      if (++digits > 400) return NumberRead::NotNumber;  // no number any file of ours holds
      // Digits beyond the mantissa's 18 are beyond what a sample keeps (a float's seven) and are
      // left out: a value of 19 (1000000000.000004095, at the conversion's bounds) is read.
      if (mantissa == 0 && c == '0') {
        if (fraction) ++decimals;
      } else if (++significant > 18) {
        if (!fraction) ++dropped;
      } else {
        mantissa = mantissa * 10 + (c - '0');
        if (fraction) ++decimals;
      }
    } else if ((c == mark || c == otherMark) && !fraction) {
      fraction = true;
    } else {
      break;
    }
  }
  if (digits == 0) return NumberRead::NotNumber;
  int exponent = 0;
  bool beyond = false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
    if (p == end) return NumberRead::NotNumber;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
      if (!beyond) exponent = exponent * 10 + (*p - '0');
      beyond = beyond || exponent > kLargestExponent;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (p != end) return NumberRead::NotNumber;
  if (beyond) {
    // A zero is 0 whatever its exponent says; other digits with such an exponent are out of range.
    if (mantissa != 0) return NumberRead::OutOfRange;
    exponent = 0;
  }
  out.mantissa = negative ? -mantissa : mantissa;
  out.exponent = exponent - decimals + dropped;
  return NumberRead::Ok;
}

// What the program writes, digits with a decimal mark and at most 18 digits in all, read in one
// pass and inlined where it is called; the rest in ParseAnyDecimal. The general reading alone took
// 40 % of a piece's instructions.
inline NumberRead ParseDecimal(const char* begin, const char* end, char mark, char otherMark, Decimal& out) {
  const char* p = begin;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::uint64_t mantissa = 0;  // wraps harmlessly past 18 digits, which ParseAnyDecimal reads
  const char* at = p;
  for (; at < end && static_cast<unsigned char>(*at - '0') < 10; ++at) mantissa = mantissa * 10 + (*at - '0');
  const char* const fraction = at < end && (*at == mark || *at == otherMark) ? ++at : nullptr;
  for (; at < end && static_cast<unsigned char>(*at - '0') < 10; ++at) mantissa = mantissa * 10 + (*at - '0');
  const auto digits = (at - p) - (fraction ? 1 : 0);
  if (at != end || digits == 0 || digits > 18) return ParseAnyDecimal(begin, end, mark, otherMark, out);
  const auto value = static_cast<std::int64_t>(mantissa);
  out.mantissa = negative ? -value : value;
  out.exponent = fraction ? -static_cast<int>(end - fraction) : 0;
  return NumberRead::Ok;
}

constexpr std::array<std::int64_t, 7> kPowers{1, 10, 100, 1000, 10000, 100000, 1000000};

// The value in whole units of 10^-digits, when it is one and fits.
std::optional<std::int64_t> Whole(const Decimal& value, int digits) {
  const int shift = value.exponent + digits;
  if (shift < 0 || shift >= static_cast<int>(kPowers.size())) return std::nullopt;
  const std::int64_t scale = kPowers[static_cast<std::size_t>(shift)];
  // The largest mantissa each scale takes, worked out once: a division for every value was a
  // tenth of a piece's time.
  static constexpr auto kLargest = [] {
    std::array<std::int64_t, kPowers.size()> largest{};
    for (std::size_t k = 0; k < kPowers.size(); ++k)
      largest[k] = std::numeric_limits<std::int64_t>::max() / kPowers[k];
    return largest;
  }();
  if (std::abs(value.mantissa) > kLargest[static_cast<std::size_t>(shift)]) return std::nullopt;
  return value.mantissa * scale;
}

double ToDouble(const Decimal& value) {
  return static_cast<double>(value.mantissa) * std::pow(10.0, value.exponent);
}

// Decimals beyond these are not worth showing for a value kept as a 32-bit float.
constexpr int kMostDecimals = 9;

// The largest magnitude a sample takes: a float holds it.
constexpr double kLargestValue = 1e38;

std::string FieldText(std::string_view field) {
  return std::string(field.substr(0, 40));
}

class PieceReader {
 public:
  PieceReader(const CsvHeader& header, const FirstRowShape& shape, CsvPiece& piece, bool firstOfFile)
      : header_(header), shape_(shape), piece_(piece), firstOfFile_(firstOfFile) {}

  // Reads one line (without its line end) as a row; a fault when it does not fit.
  bool Read(std::string_view line, std::size_t index) {
    const char* p = line.data();
    const char* const end = p + line.size();
    std::size_t channel = 0;
    const std::size_t columns = header_.columns.size();
    for (std::size_t k = 0; k < columns; ++k) {
      const char* fieldEnd =
          k + 1 < columns ? static_cast<const char*>(std::memchr(p, header_.separator, end - p)) : end;
      if (!fieldEnd) return Fail(index, LineFaultKind::FieldsMissing, k, {}, k + 1);
      if (k + 1 == columns && std::memchr(p, header_.separator, end - p))
        return Fail(index, LineFaultKind::FieldsOver, k, {});
      const std::string_view field(p, static_cast<std::size_t>(fieldEnd - p));
      if (!Take(header_.columns[k], field, k, index, channel)) return false;
      p = fieldEnd + 1;
    }
    return true;
  }

  // The last row's utc time, once the rows are read.
  std::optional<std::int64_t> LastUtc() const {
    return lastUtc_.empty() ? std::nullopt : ParseUtcMilliseconds(lastUtc_);
  }

 private:
  bool Fail(std::size_t index, LineFaultKind kind, std::size_t column, std::string_view field,
            std::size_t fields = 0) {
    piece_.fault = LineFault{index, kind, column, fields, FieldText(field)};
    return false;
  }

  // A field read as a decimal in the header's marks; a failure is the line's fault, as `notNumber` or,
  // for a number beyond what the reader takes, as `outOfRange`.
  bool TakeDecimal(std::string_view field, Decimal& value, std::size_t index, std::size_t k,
                   LineFaultKind notNumber, LineFaultKind outOfRange) {
    const NumberRead read = ParseDecimal(field.data(), field.data() + field.size(), header_.decimalMark,
                                         header_.otherMark, value);
    if (read == NumberRead::Ok) return true;
    return Fail(index, read == NumberRead::OutOfRange ? outOfRange : notNumber, k, field);
  }

  bool Take(ColumnKind kind, std::string_view field, std::size_t k, std::size_t index, std::size_t& channel) {
    switch (kind) {
      case ColumnKind::Utc:
        if (firstOfFile_ && index == 0) {
          bool outOfRange = false;
          piece_.firstUtcMilliseconds = ParseUtcMilliseconds(field, &outOfRange);
          if (!piece_.firstUtcMilliseconds)
            return Fail(index, outOfRange ? LineFaultKind::UtcOutOfRange : LineFaultKind::NotUtc, k, field);
        } else {
          // The rows after the first are only checked for their shape: within a run the axis is
          // t/s. Only where t/s starts again is the time itself read.
          if (field.size() != shape_.utcLength || field.empty() || field.back() != 'Z')
            return Fail(index, LineFaultKind::NotUtc, k, field);
          if (index == 0) {
            piece_.firstUtcMilliseconds = ParseUtcMilliseconds(field);
            piece_.firstUtc = FieldText(field);
          }
        }
        utc_ = field;
        return true;
      case ColumnKind::Seconds: {
        Decimal value;
        if (!TakeDecimal(field, value, index, k, LineFaultKind::NotSeconds, LineFaultKind::SecondsOutOfRange))
          return false;
        const std::int64_t perSecond = shape_.ticksPerSecond;
        std::int64_t ticks;
        if (const auto whole = Whole(value, perSecond == 1000 ? 3 : 6)) {
          ticks = *whole;
        } else {
          const double seconds = ToDouble(value);
          if (!(std::abs(seconds) <= static_cast<double>(kMostSeconds)))
            return Fail(index, LineFaultKind::SecondsOutOfRange, k, field);
          ticks = std::llround(seconds * static_cast<double>(perSecond));
        }
        if (ticks < -kMostSeconds * perSecond || ticks > kMostSeconds * perSecond)
          return Fail(index, LineFaultKind::SecondsOutOfRange, k, field);
        if (index == 0) {
          piece_.firstSeconds = FieldText(field);
        } else if (const std::int64_t before = piece_.ticks.back(); ticks < before) {
          if (!header_.HasUtc()) return Fail(index, LineFaultKind::NotSeconds, k, field);
          if (!Restarted(index)) return false;
        } else if (ticks == before && header_.HasUtc()) {
          // A run of one row before a restart: the same t/s, a later time.
          const auto earlier = ParseUtcMilliseconds(lastUtc_), now = ParseUtcMilliseconds(utc_);
          if (earlier && now && *now - *earlier > 1 && !Restarted(index)) return false;
        }
        lastUtc_ = utc_;
        piece_.ticks.push_back(ticks);
        return true;
      }
      case ColumnKind::Value: {
        Decimal value;
        if (!TakeDecimal(field, value, index, k, LineFaultKind::NotNumber, LineFaultKind::NumberOutOfRange))
          return false;
        piece_.decimals[channel] =
            std::max(piece_.decimals[channel], std::clamp(-value.exponent, 0, kMostDecimals));
        SampleColumn& column = piece_.values[channel++];
        if (const auto thousandths = Whole(value, 3)) {
          column.AppendThousandths(*thousandths);
        } else {
          const double number = ToDouble(value);
          if (!(std::abs(number) <= kLargestValue))
            return Fail(index, LineFaultKind::NumberOutOfRange, k, field);
          column.AppendFloat(static_cast<float>(number));
        }
        return true;
      }
    }
    return false;
  }

  // t/s started again in this row: its utc time says where it goes.
  bool Restarted(std::size_t index) {
    bool outOfRange = false;
    const auto utc = ParseUtcMilliseconds(utc_, &outOfRange);
    if (!utc) return Fail(index, outOfRange ? LineFaultKind::UtcOutOfRange : LineFaultKind::NotUtc, 0, utc_);
    piece_.restarts.push_back(Restart{index, *utc, FieldText(utc_)});
    return true;
  }

  const CsvHeader& header_;
  const FirstRowShape& shape_;
  CsvPiece& piece_;
  const bool firstOfFile_;
  std::string_view utc_;      // this row's
  std::string_view lastUtc_;  // the row before's
};

}  // namespace

std::optional<std::int64_t> ParseUtcMilliseconds(std::string_view field, bool* outOfRange) {
  if (field.empty() || field.back() != 'Z' || field.size() > 64) return std::nullopt;
  const QDateTime time = QDateTime::fromString(
      QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size())), Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  const int year = time.date().year();
  if (year < kEarliestYear || year > kLatestYear) {
    if (outOfRange) *outOfRange = true;
    return std::nullopt;
  }
  return time.toMSecsSinceEpoch();
}

FirstRowShape PeekFirstRow(const CsvHeader& header, std::string_view line) {
  FirstRowShape shape;
  if (!header.HasSeconds()) return shape;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < header.SecondsColumn(); ++k) {
    const std::size_t end = line.find(header.separator, begin);
    if (end == std::string_view::npos) return shape;
    if (k == 0) shape.utcLength = end;
    begin = end + 1;
  }
  std::string_view field = line.substr(begin, line.find(header.separator, begin) - begin);
  if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
  Decimal value;
  if (ParseDecimal(field.data(), field.data() + field.size(), header.decimalMark, header.otherMark, value) ==
          NumberRead::Ok &&
      -value.exponent > 3)
    shape.ticksPerSecond = 1000000;
  return shape;
}

CsvPiece ReadCsvPiece(std::string_view text, const CsvHeader& header, const FirstRowShape& shape,
                      bool firstOfFile, bool endsFile, std::size_t expectedRows) {
  CsvPiece piece;
  piece.values.resize(header.channels.size());
  piece.decimals.assign(header.channels.size(), -1);
  for (SampleColumn& column : piece.values) column.Reserve(expectedRows);
  if (header.HasSeconds()) piece.ticks.reserve(expectedRows);
  PieceReader rows(header, shape, piece, firstOfFile);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t index = piece.lines++;
    const auto* lineEnd = static_cast<const char*>(std::memchr(text.data() + at, '\n', text.size() - at));
    const bool ended = lineEnd != nullptr;
    const std::size_t end = ended ? static_cast<std::size_t>(lineEnd - text.data()) : text.size();
    std::string_view line = text.substr(at, end - at);
    at = ended ? end + 1 : text.size();
    if (line.size() > kLongestLine) {
      piece.fault = LineFault{index, LineFaultKind::LineTooLong, 0, 0, {}};
      break;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() && at == text.size() && endsFile) break;  // the last line end
    // Every line the program writes to a file ends with a line end (the copied time recording's
    // last does not): a last line without one was cut off, even where what is left reads as a row.
    if (!ended && header.kind != FileKind::TimeText) {
      piece.tornLine = index;
      break;
    }
    if (!rows.Read(line, index)) break;
  }
  if (header.HasUtc() && !piece.ticks.empty()) piece.lastUtcMilliseconds = rows.LastUtc();
  if (!piece.fault && !piece.ticks.empty()) {
    // Worked out here, on the piece's thread: the join then only copies them.
    piece.steps.resize(piece.ticks.size());
    auto restart = piece.restarts.begin();
    for (std::size_t i = 1; i < piece.ticks.size(); ++i) {
      if (restart != piece.restarts.end() && restart->row == i) {
        ++restart;
        continue;
      }
      const std::int64_t step = piece.ticks[i] - piece.ticks[i - 1];
      if (TimeColumn::IsShort(step)) {
        piece.steps[i] = static_cast<std::uint16_t>(step);
      } else {
        piece.steps[i] = TimeColumn::kFar;
        piece.farSteps.emplace_back(i, step);
      }
    }
  }
  return piece;
}

QString LineFaultText(const LineFault& fault, std::int64_t lineNumber, const CsvHeader& header) {
  const auto columns = static_cast<qint64>(header.columns.size());
  switch (fault.kind) {
    case LineFaultKind::FieldsMissing:
      return QCoreApplication::translate("OpenedFile", "Zeile %1: %2 Felder, die Kopfzeile nennt %3.")
          .arg(lineNumber)
          .arg(static_cast<qint64>(fault.fields))
          .arg(columns);
    case LineFaultKind::FieldsOver:
      return QCoreApplication::translate("OpenedFile", "Zeile %1: mehr Felder, als die Kopfzeile nennt (%2).")
          .arg(lineNumber)
          .arg(columns);
    case LineFaultKind::LineTooLong:
      return QCoreApplication::translate(
                 "OpenedFile", "Zeile %1: länger als %2 Bytes, keine Zeile der Dateien dieses Programms.")
          .arg(lineNumber)
          .arg(static_cast<qint64>(kLongestLine));
    default: break;
  }
  QString what;
  switch (fault.kind) {
    case LineFaultKind::NotUtc:
      what = QCoreApplication::translate("OpenedFile", "keine Zeit in UTC wie die übrigen");
      break;
    case LineFaultKind::UtcOutOfRange:
      what = QCoreApplication::translate("OpenedFile", "keine Zeit in UTC zwischen den Jahren %1 und %2")
                 .arg(kEarliestYear)
                 .arg(kLatestYear);
      break;
    case LineFaultKind::UtcBackwards:
      what = QCoreApplication::translate("OpenedFile", "keine Zeit in UTC, die auf die vorige Zeile folgt");
      break;
    case LineFaultKind::NotSeconds:
      what = QCoreApplication::translate("OpenedFile", "keine Zeit in Sekunden, die auf die vorige folgt");
      break;
    case LineFaultKind::SecondsOutOfRange:
      what = QCoreApplication::translate("OpenedFile", "keine Zeit in Sekunden zwischen −10¹⁰ und 10¹⁰");
      break;
    case LineFaultKind::NumberOutOfRange:
      what = QCoreApplication::translate("OpenedFile", "keine Zahl zwischen −10³⁸ und 10³⁸");
      break;
    default: what = QCoreApplication::translate("OpenedFile", "keine Zahl"); break;
  }
  return QCoreApplication::translate("OpenedFile", "Zeile %1, Spalte %2: „%3“ ist %4.")
      .arg(lineNumber)
      .arg(static_cast<qint64>(fault.column + 1))
      .arg(QString::fromUtf8(fault.field.data(), static_cast<qsizetype>(fault.field.size())), what);
}
