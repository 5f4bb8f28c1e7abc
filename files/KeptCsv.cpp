/*
 * Turns the text of a CSV or tab-separated recording into samples in memory. The header line comes
 * first, since it settles the separator, the decimal marks and the channels the rows are stored
 * into. ReadKeptCsv then cuts the text into lines and hands them in file order to one RowReader,
 * which appends each field to the shared KeptSamples. Numbers stay integers wherever they fit
 * whole ticks or thousandths and go through floating point otherwise. A row that does not fit
 * fails the whole reading, while a cut-off last line is only noted and the rows before it are
 * kept.
 */
#include "KeptCsv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum class ColumnKind { Utc, Seconds, Value };

// Columns holds one entry per field of a row, channels one per Value column in the same order, so
// the nth Value field of a row belongs to channels[n].
struct Header {
  char separator = ',';
  char decimalMark = '.';
  char otherMark = '.';  // a second decimal mark taken too (the clipboard's text: either)
  std::vector<ColumnKind> columns;
  KeptKind kind = KeptKind::TimeCsv;
  std::vector<std::pair<QString, QString>> channels;  // name, unit
};

// The columns the header names, or a message naming the column that is not known.
std::optional<Header> ReadHeader(std::string_view line, QString& error) {
  Header header;
  // A tab outranks a semicolon and a semicolon a comma. A header of one column has no separator at
  // all and ends up with the comma and the decimal point.
  const bool tabs = line.find('\t') != std::string_view::npos;
  header.separator = tabs ? '\t' : line.find(';') != std::string_view::npos ? ';' : ',';
  // The decimal mark must differ from the separator: "1,5;2,5" is two fields with decimal commas.
  // Between tabs neither mark can be mistaken for a separator, so both are taken.
  header.decimalMark = header.separator == ';' ? ',' : '.';
  header.otherMark = tabs ? ',' : header.decimalMark;
  const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  const QStringList names = text.split(QLatin1Char(header.separator));
  // "Ch3/V" and "Ch3 in V" both give the name Ch3 and the unit V.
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
      // Tested before the general name/unit form, which "Ch1/V" would match as well. That form
      // counts only once one of these columns has been seen, so a table that merely has names like
      // "a/b" is refused.
      header.channels.emplace_back(QStringLiteral("Ch") + match.captured(1), QStringLiteral("V"));
    } else if (const auto unit = named.match(name); unit.hasMatch() && ownChannels) {
      header.columns.push_back(ColumnKind::Value);
      header.channels.emplace_back(unit.captured(1), unit.captured(2));
    } else {
      error = QCoreApplication::translate(
                  "KeptFile", "Zeile 1, Spalte %1: „%2“ ist keine Spalte der Dateien dieses Programms.")
                  .arg(k + 1)
                  .arg(name.left(40));
      return std::nullopt;
    }
  }
  if (!ownChannels) {
    error =
        QCoreApplication::translate("KeptFile", "Zeile 1: Die Kopfzeile nennt keinen Kanal (Ch1/V … Ch8/V).");
    return std::nullopt;
  }
  // The time axis is built from t/s alone, so a utc column cannot stand in for it.
  if (utc && !seconds) {
    error = QCoreApplication::translate("KeptFile", "Zeile 1: Nach „utc“ fehlt die Spalte „t/s“.");
    return std::nullopt;
  }
  header.kind = tabs ? (seconds ? KeptKind::TimeText : KeptKind::XyText)
                     : (seconds ? KeptKind::TimeCsv : KeptKind::XyCsv);
  return header;
}

// A decimal number as the program writes them: [sign] digits [mark digits] [e [sign] digits].
struct Decimal {
  // The digits without their mark: "1.250" is mantissa 1250 and exponent -3. Trailing zeros stay
  // visible in the exponent, which is how the number of decimals written is known later.
  std::int64_t mantissa = 0;
  int exponent = 0;  // value = mantissa * 10^exponent
};

// The whole field must be used up, so a space or a unit behind the number refuses it. With a comma
// as mark, "-12,5e2" gives mantissa -125 and exponent 2 - 1 = 1, that is -1250. One digit on
// either side of the mark is enough. The result is written only on success.
bool ParseDecimal(const char* p, const char* end, char mark, char otherMark, Decimal& out) {
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::int64_t mantissa = 0;
  int digits = 0, decimals = 0;
  bool fraction = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      // Eighteen digits stay below 10^18 and so fit 64 bits without an overflow check at each
      // step. Leading zeros count too.
      if (++digits > 18) return false;
      mantissa = mantissa * 10 + (c - '0');
      if (fraction) ++decimals;
    } else if ((c == mark || c == otherMark) && !fraction) {
      fraction = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
    if (p == end) return false;
    // Checked at each digit, so a long exponent is refused well before the int could overflow.
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if ((exponent = exponent * 10 + (*p - '0')) > 400) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (p != end) return false;
  out.mantissa = negative ? -mantissa : mantissa;
  out.exponent = exponent - decimals;
  return true;
}

// Decimals beyond these are not worth showing for a value kept as a 32-bit float.
constexpr int kMaxDecimals = 9;

constexpr std::array<std::int64_t, 7> kPowers{1, 10, 100, 1000, 10000, 100000, 1000000};

// The value in whole units of 10^-digits, when it is one and fits.
std::optional<std::int64_t> Whole(const Decimal& value, int digits) {
  const int shift = value.exponent + digits;
  if (shift < 0 || shift >= static_cast<int>(kPowers.size())) return std::nullopt;
  const std::int64_t scale = kPowers[static_cast<std::size_t>(shift)];
  // Compared by division before multiplying, since the product itself could overflow.
  if (std::abs(value.mantissa) > std::numeric_limits<std::int64_t>::max() / scale) return std::nullopt;
  return value.mantissa * scale;
}

double ToDouble(const Decimal& value) {
  return static_cast<double>(value.mantissa) * std::pow(10.0, value.exponent);
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view field) {
  const QDateTime time = QDateTime::fromString(
      QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size())), Qt::ISODateWithMs);
  // Qt also reads ISO times without a zone, as local time, so the closing Z is required
  // separately.
  if (!time.isValid() || field.empty() || field.back() != 'Z') return std::nullopt;
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

// Carries state from row to row (the length of the utc field, the last time), so one reader must
// see the rows in file order. It holds references only: header and samples must outlive it.
class RowReader {
 public:
  RowReader(const Header& header, KeptSamples& samples) : header_(header), samples_(samples) {}

  // Reads one line (without its line end) as a row; a message when it does not fit.
  bool Read(std::string_view line, int lineNumber, QString& error) {
    const char* p = line.data();
    const char* const end = p + line.size();
    std::size_t channel = 0;
    const std::size_t columns = header_.columns.size();
    for (std::size_t k = 0; k < columns; ++k) {
      // Each field but the last ends at the next separator, the last at the end of the line. If
      // three columns are due and the line is "0.1,2", the search fails at the second field and
      // the message reports 2 fields.
      const char* fieldEnd =
          k + 1 < columns ? static_cast<const char*>(std::memchr(p, header_.separator, end - p)) : end;
      if (!fieldEnd) {
        error = QCoreApplication::translate("KeptFile", "Zeile %1: %2 Felder, die Kopfzeile nennt %3.")
                    .arg(lineNumber)
                    .arg(k + 1)
                    .arg(columns);
        return false;
      }
      if (k + 1 == columns && std::memchr(p, header_.separator, end - p)) {
        error =
            QCoreApplication::translate("KeptFile", "Zeile %1: mehr Felder, als die Kopfzeile nennt (%2).")
                .arg(lineNumber)
                .arg(columns);
        return false;
      }
      const std::string_view field(p, static_cast<std::size_t>(fieldEnd - p));
      // Take moves channel on with each value it stores, which is what leads the Value columns to
      // their channels in order.
      if (!Take(header_.columns[k], field, channel)) {
        error = QCoreApplication::translate("KeptFile", "Zeile %1, Spalte %2: „%3“ ist %4.")
                    .arg(lineNumber)
                    .arg(k + 1)
                    .arg(QString::fromUtf8(field.data(),
                                           static_cast<qsizetype>(std::min<std::size_t>(field.size(), 40))))
                    .arg(header_.columns[k] == ColumnKind::Utc
                             ? QCoreApplication::translate("KeptFile", "keine Zeit in UTC wie die übrigen")
                         : header_.columns[k] == ColumnKind::Seconds
                             ? QCoreApplication::translate("KeptFile",
                                                           "keine Zeit in Sekunden, die auf die vorige folgt")
                             : QCoreApplication::translate("KeptFile", "keine Zahl"));
        return false;
      }
      p = fieldEnd + 1;
    }
    return true;
  }

  // Values already stored for the columns before a failing one are taken back.
  void Undo(std::size_t rows) {
    // A row that fails midway leaves some columns one entry longer than others; cutting all to the
    // row count from before makes them equal again.
    for (KeptChannel& c : samples_.channels) c.values.Truncate(rows);
    samples_.times.Truncate(rows);
  }

 private:
  bool Take(ColumnKind kind, std::string_view field, std::size_t& channel) {
    switch (kind) {
      case ColumnKind::Utc:
        if (!samples_.firstUtc) {
          samples_.firstUtc = ParseUtc(field);
          // Never 0 for later rows: an empty first field is no valid time and ends the reading.
          // The length comparison below therefore also keeps back() from an empty field.
          utcLength_ = field.size();
          return samples_.firstUtc.has_value();
        }
        // The rows after the first are only checked for their shape: the axis is t/s.
        return field.size() == utcLength_ && field.back() == 'Z';
      case ColumnKind::Seconds: {
        Decimal value;
        if (!ParseDecimal(field.data(), field.data() + field.size(), header_.decimalMark, header_.otherMark,
                          value))
          return false;
        // The first row alone decides the resolution: "0.000020" has six decimals and switches to
        // microseconds. This has to happen while the column is empty, because it is replaced.
        if (samples_.times.Empty() && -value.exponent > 3) samples_.times = TimeColumn(1000000);
        const int digits = samples_.times.TicksPerSecond() == 1000 ? 3 : 6;
        std::int64_t ticks;
        // Whole ticks are taken exactly, "0.020" as 20 milliseconds. Finer times in a later row
        // are rounded: "1.2346" becomes 1235.
        if (const auto whole = Whole(value, digits))
          ticks = *whole;
        else
          ticks = std::llround(ToDouble(value) * static_cast<double>(samples_.times.TicksPerSecond()));
        // Equal times may follow each other, only a step back is refused. The first row has
        // nothing to be compared with and may be negative.
        if (!samples_.times.Empty() && ticks < lastTicks_) return false;
        lastTicks_ = ticks;
        samples_.times.Append(ticks);
        return true;
      }
      case ColumnKind::Value: {
        Decimal value;
        if (!ParseDecimal(field.data(), field.data() + field.size(), header_.decimalMark, header_.otherMark,
                          value))
          return false;
        KeptChannel& kept = samples_.channels[channel++];
        // Keeps the largest count of decimals seen in the channel: "2.50" counts 2, while "1e3"
        // has a positive exponent and counts 0.
        kept.decimals = std::max(kept.decimals, std::clamp(-value.exponent, 0, kMaxDecimals));
        SampleColumn& column = kept.values;
        // "1.25" is stored as 1250 thousandths; "0.0005" is no whole number of them and goes in as
        // a float.
        if (const auto thousandths = Whole(value, 3))
          column.AppendThousandths(*thousandths);
        else
          column.AppendFloat(static_cast<float>(ToDouble(value)));
        return true;
      }
    }
    return false;
  }

  const Header& header_;
  KeptSamples& samples_;
  std::size_t utcLength_ = 0;
  std::int64_t lastTicks_ = 0;
};

}  // namespace

// The samples are put into the result only at the very end, so a failed or cancelled reading
// returns none of its rows. Progress may be null.
KeptRead ReadKeptCsv(std::string_view text, ReadProgress* progress) {
  KeptRead result;
  // The UTF-8 byte order mark would otherwise become part of the first column's name. A file
  // holding nothing else counts as empty.
  if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
  if (text.empty()) {
    result.error = QCoreApplication::translate("KeptFile", "Die Datei ist leer.");
    return result;
  }
  // Looked for in the first kilobyte only: a binary file may have no line end for gigabytes.
  std::size_t headerEnd = text.substr(0, 1025).find('\n');
  if (headerEnd == std::string_view::npos && text.size() > 1024) headerEnd = 1025;
  std::string_view headerLine = text.substr(0, std::min(headerEnd, text.size()));
  if (!headerLine.empty() && headerLine.back() == '\r') headerLine.remove_suffix(1);
  // A header of this program's files is short, printable text.
  const bool printable =
      headerLine.size() <= 1024 &&
      std::none_of(headerLine.begin(), headerLine.end(),
                   [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }) &&
      !QString::fromUtf8(headerLine.data(), static_cast<qsizetype>(headerLine.size()))
           .contains(QChar::ReplacementCharacter);
  // Comes before ReadHeader, whose message quotes the unknown column: bytes that are no text
  // should not get that far.
  if (!printable) {
    result.error = QCoreApplication::translate(
        "KeptFile", "Die Datei ist keine CSV-Datei dieses Programms (ihre erste Zeile ist keine Kopfzeile).");
    return result;
  }
  QString error;
  const std::optional<Header> header = ReadHeader(headerLine, error);
  if (!header) {
    result.error = error;
    return result;
  }

  KeptSamples samples;
  samples.kind = header->kind;
  for (const auto& [name, unit] : header->channels)
    samples.channels.push_back(KeptChannel{name, unit, {}, {}});
  // Without any line end the whole text was the header; the loop below then does not run and the
  // file is reported as having no values.
  std::size_t at = headerEnd == std::string_view::npos ? text.size() : headerEnd + 1;
  // Room for as many rows as lines like the first would fill the file with, and a little more.
  if (const std::size_t firstEnd = text.find('\n', at); firstEnd != std::string_view::npos && firstEnd > at) {
    // With 1,000,000 bytes left and a first row of 20 bytes including its line end, this is 50,000
    // rows, plus a twentieth and 16: 52,516.
    const std::size_t estimate = (text.size() - at) / (firstEnd - at + 1) * 21 / 20 + 16;
    for (KeptChannel& channel : samples.channels) channel.values.Reserve(estimate);
    samples.times.Reserve(estimate);
  }

  RowReader rows(*header, samples);
  int lineNumber = 1;
  while (at < text.size()) {
    ++lineNumber;
    const std::size_t lineEnd = text.find('\n', at);
    const bool ended = lineEnd != std::string_view::npos;
    std::string_view line = text.substr(at, (ended ? lineEnd : text.size()) - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = ended ? lineEnd + 1 : text.size();
    // Has to come before the check for a cut-off line, or a lone carriage return at the end would
    // be taken for one. An empty line further up is not skipped: it goes to Read and fails as a
    // row.
    if (line.empty() && at == text.size()) break;  // the last line end
    // Every line the program writes to a file ends with a line end (the copied time recording's
    // last does not): a last line without one was cut off, even where what is left reads as a row.
    if (!ended && header->kind != KeptKind::TimeText) {
      samples.tornLine = lineNumber;
      break;
    }
    const std::size_t before = samples.Rows();
    if (!rows.Read(line, lineNumber, error)) {
      rows.Undo(before);
      result.error = error;
      return result;
    }
    // Every 65,536 lines, so that the row loop is hardly slowed; a cancel takes effect only at
    // these points.
    if (progress && (lineNumber & 0xFFFF) == 0) {
      progress->bytesRead = static_cast<std::int64_t>(at);
      if (progress->cancel) {
        result.cancelled = true;
        return result;
      }
    }
  }
  if (samples.Rows() == 0) {
    result.error =
        samples.tornLine
            ? QCoreApplication::translate(
                  "KeptFile", "Die Datei enthält nur die Kopfzeile und eine abgeschnittene Zeile.")
            : QCoreApplication::translate("KeptFile", "Die Datei enthält nur die Kopfzeile, keine Werte.");
    return result;
  }
  // The loop reports only at its intervals and may stop early at a cut-off line, so the full size
  // is set here.
  if (progress) progress->bytesRead = static_cast<std::int64_t>(text.size());
  samples.Finish();
  result.samples = std::move(samples);
  return result;
}
