#include "WallClockAxis.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using std::int64_t;
constexpr int64_t kSecond = 1000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// In microseconds, finest first: below a second the decimal steps, from there the clock's own.
constexpr std::array kSteps{
    int64_t{1},     int64_t{2},   int64_t{5},    int64_t{10},   int64_t{20},   int64_t{50},    int64_t{100},
    int64_t{200},   int64_t{500}, int64_t{1000}, int64_t{2000}, int64_t{5000}, int64_t{10000}, int64_t{20000},
    int64_t{50000}, kSecond / 10, kSecond / 5,   kSecond / 2,   kSecond,       2 * kSecond,    5 * kSecond,
    10 * kSecond,   15 * kSecond, 30 * kSecond,  kMinute,       2 * kMinute,   5 * kMinute,    10 * kMinute,
    15 * kMinute,   30 * kMinute, kHour,         2 * kHour,     3 * kHour,     6 * kHour,      12 * kHour,
    kDay,           2 * kDay,     5 * kDay,      10 * kDay,     20 * kDay,     50 * kDay,      100 * kDay,
    200 * kDay,     500 * kDay};

//: The date on the file page's time axis, as QDate::toString writes it.
constexpr const char* kAxisDate = QT_TRANSLATE_NOOP("FilePage", "dd.MM.");

// A label takes at least this many pixels; a step that gives more lines than that is not tried.
constexpr int kNarrowestLabel = 8;

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The local time's offset from UTC at a UTC time, in microseconds.
int64_t OffsetAt(int64_t utc) {
  return int64_t{QDateTime::fromMSecsSinceEpoch(FloorDiv(utc, 1000)).offsetFromUtc()} * kSecond;
}

// Microseconds on the local clock, counted as if it were UTC, so that midnight and every round
// hour are multiples of their step whatever the time zone.
int64_t ToLocal(int64_t utc) {
  return utc + OffsetAt(utc);
}

// Back to UTC: the offset that holds at the first guess, which differs from the local clock's
// reading only next to a change of the clocks.
int64_t ToUtc(int64_t local) {
  return local - OffsetAt(local - OffsetAt(local));
}

QString DateText(int64_t local, const char* format) {
  return QDate(1970, 1, 1)
      .addDays(FloorDiv(local, kDay))
      .toString(QCoreApplication::translate("FilePage", format));
}

QString TimeText(int64_t local, int decimals, bool seconds) {
  const int64_t ofDay = local - FloorDiv(local, kDay) * kDay;
  const QLatin1Char zero('0');
  QString text =
      QStringLiteral("%1:%2").arg(ofDay / kHour, 2, 10, zero).arg(ofDay / kMinute % 60, 2, 10, zero);
  if (!seconds) return text;
  text += QStringLiteral(":%1").arg(ofDay / kSecond % 60, 2, 10, zero);
  if (decimals <= 0) return text;
  return text + QLocale().decimalPoint() +
         QStringLiteral("%1").arg(ofDay % kSecond, 6, 10, zero).left(decimals);
}

// The places of a second that a step below one needs: 0.5 s one, 0.05 s two.
int DecimalsOf(int64_t step) {
  if (step >= kSecond) return 0;
  int decimals = 1;
  for (int64_t unit = kSecond / 10; unit > 1 && step % unit != 0; unit /= 10) ++decimals;
  return decimals;
}

}  // namespace

WallClockTicks WallClockAxis(std::chrono::system_clock::time_point first, const DiagramTickRoom& room) {
  if (!(room.Max > room.Min) || room.PlotWidth <= 0 || !std::isfinite(room.Max - room.Min)) return {};
  const int64_t origin =
      std::chrono::duration_cast<std::chrono::microseconds>(first.time_since_epoch()).count();
  const int64_t from = origin + std::llround(room.Min * 1e6);
  const int64_t to = origin + std::llround(room.Max * 1e6);
  const int64_t localFrom = ToLocal(from), localTo = ToLocal(to);
  // Within one day the file's line above the diagram says which; beyond it the labels do.
  const bool dated = FloorDiv(localFrom, kDay) != FloorDiv(localTo, kDay);
  const int gap = room.TextWidth(QStringLiteral("00"));
  const double pixelsPerSecond = room.PlotWidth / (room.Max - room.Min);

  for (const int64_t step : kSteps) {
    if ((localTo - localFrom) / step > room.PlotWidth / kNarrowestLabel) continue;
    const int decimals = DecimalsOf(step);
    WallClockTicks made{step, {}};
    std::optional<int64_t> labelledDay;
    double lastRight = -std::numeric_limits<double>::infinity();
    bool fits = true;
    for (int64_t local = (FloorDiv(localFrom - 1, step) + 1) * step; local <= localTo; local += step) {
      const int64_t utc = ToUtc(local);
      // A time the clocks skip when they go forward is no tick.
      if (utc < from || utc > to || ToLocal(utc) != local) continue;
      const double x = static_cast<double>(utc - origin) / 1e6;
      const int64_t day = FloorDiv(local, kDay);
      QString text;
      if (step >= kDay) {
        text = DateText(local, kAxisDate);
      } else {
        text = TimeText(local, decimals, step < kMinute);
        if (dated && labelledDay != day) text = DateText(local, kAxisDate) + QLatin1Char(' ') + text;
      }
      const double px = (x - room.Min) * pixelsPerSecond;
      const double half = room.TextWidth(text) / 2.0;
      // A label that would stand out of the diagram leaves its line unlabelled.
      if (px - half < -room.LeftRoom || px + half > room.PlotWidth + room.RightRoom) {
        made.ticks.push_back({x, QString()});
        continue;
      }
      if (px - half < lastRight + gap) {
        fits = false;
        break;
      }
      made.ticks.push_back({x, text});
      lastRight = px + half;
      labelledDay = day;
    }
    if (fits) return made;
  }
  return {};
}

QString WallClockText(std::chrono::system_clock::time_point first, double seconds, int decimals) {
  const int64_t origin =
      std::chrono::duration_cast<std::chrono::microseconds>(first.time_since_epoch()).count();
  int64_t unit = kSecond;
  for (int k = 0; k < decimals; ++k) unit /= 10;
  // Rounded to the places shown, as the time in seconds beside it is.
  const int64_t local = FloorDiv(ToLocal(origin + std::llround(seconds * 1e6)) + unit / 2, unit) * unit;
  //: The date in the cursor's reading, as QDate::toString writes it.
  return DateText(local, QT_TRANSLATE_NOOP("FilePage", "dd.MM.yyyy")) + QLatin1Char(' ') +
         TimeText(local, decimals, true);
}
