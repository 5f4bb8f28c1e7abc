#pragma once
// The integer line stepper behind every line the controls draw: it visits the pixels from the
// first point up to, but not including, the last, the way the classic window system's LineTo
// does. A line of zero length visits nothing. The walk is symmetric: a line drawn from either
// end covers the same pixels apart from the excluded end point.
//
// Coordinates are 64-bit, so that ends anywhere in ±2^31 (a diagram's ±2^30 pixel offsets,
// doubled on a high-resolution screen) cannot overflow a difference. StepLine walks the whole
// line; StepLineClipped visits only the pixels of that walk that lie inside a rectangle, and
// starts the walk where the line enters it, so that a line millions of pixels long costs no more
// than its visible part.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace line_stepper_detail {

using i64 = std::int64_t;
using u64 = std::uint64_t;
// Products of two extents reach 2^65 when ends lie 2^32 apart.
__extension__ using u128 = unsigned __int128;

// One line in its major-axis frame: the major coordinate a moves by sa every step, d times; the
// minor coordinate b moves by sb whenever the true line crosses the half-pixel mark. After i
// steps the minor offset is k(i) = round(i * e / d), ties rounded away from zero when sb > 0 and
// toward it when sb < 0 (that is what keeps a reversed line on the same pixels).
struct Frame {
  i64 a, b;    // start
  i64 sa, sb;  // directions, +1 or -1
  u64 d, e;    // major and minor extent, e <= d
  u64 tie;     // 1 when ties round toward zero, else 0

  // Minor offset after i steps.
  u64 MinorAt(u64 i) const { return static_cast<u64>((2 * u128{e} * i + d - tie) / (2 * u128{d})); }
  // The first step at which the minor offset reaches k (k <= e + 1).
  u64 FirstStepWithMinor(u64 k) const {
    if (k == 0) return 0;
    if (e == 0) return d;                         // never
    const u128 need = 2 * u128{d} * k - d + tie;  // 2ei >= need
    const u128 step = (need + 2 * u128{e} - 1) / (2 * u128{e});
    return step < d ? static_cast<u64>(step) : d;
  }
};

// Steps [first, last) from the pixel (a, b) of step `first`, with the error term the whole-line
// walk has there, handing (a, b) to visit.
template <class Visit>
void WalkFrom(const Frame& f, u64 first, u64 last, i64 a, i64 b, i64 err, Visit&& visit) {
  const i64 twoE = 2 * static_cast<i64>(f.e), twoD = 2 * static_cast<i64>(f.d);
  for (u64 i = first; i < last; ++i, a += f.sa) {
    visit(a, b);
    if (err > 0 || (err == 0 && f.tie == 0)) {
      b += f.sb;
      err -= twoD;
    }
    err += twoE;
  }
}

// Walks steps [first, last) of the frame.
template <class Visit>
void WalkFrame(const Frame& f, u64 first, u64 last, Visit&& visit) {
  if (first >= last) return;
  const i64 de = static_cast<i64>(f.e), dd = static_cast<i64>(f.d);
  if (first == 0) return WalkFrom(f, 0, last, f.a, f.b, 2 * de - dd, visit);
  const u64 k0 = f.MinorAt(first);
  // The error term at step `first`: 2e(first + 1) - d - 2d k0, which lies in [-2d, 2e] although
  // its terms need not fit 64 bits.
  const u128 plus = 2 * u128{f.e} * (first + 1);
  const u128 minus = u128{f.d} + 2 * u128{f.d} * k0;
  const i64 err = plus >= minus ? static_cast<i64>(plus - minus) : -static_cast<i64>(minus - plus);
  WalkFrom(f, first, last, f.a + f.sa * static_cast<i64>(first), f.b + f.sb * static_cast<i64>(k0), err,
           visit);
}

// The counts n, as an inclusive range [from, to] that may be empty or negative, for which
// start + sign * n lies in [lo, hi); sign is +1 or -1.
inline void CountsInto(i64 start, i64 sign, i64 lo, i64 hi, i64& from, i64& to) {
  if (sign > 0) {
    from = lo - start;
    to = hi - 1 - start;
  } else {
    from = start - (hi - 1);
    to = start - lo;
  }
}

// The steps whose major coordinate lies in [lo, hi): a range [first, last) of [0, d].
inline void MajorWindow(const Frame& f, i64 lo, i64 hi, u64& first, u64& last) {
  // a(i) = a + sa * i
  i64 from, to;
  CountsInto(f.a, f.sa, lo, hi, from, to);
  from = std::max<i64>(from, 0);
  to = std::min<i64>(to, static_cast<i64>(f.d) - 1);
  if (from > to) {
    first = last = 0;
    return;
  }
  first = static_cast<u64>(from);
  last = static_cast<u64>(to) + 1;
}

// The steps whose minor coordinate lies in [lo, hi), narrowed from [first, last).
inline void MinorWindow(const Frame& f, i64 lo, i64 hi, u64& first, u64& last) {
  // b(i) = b + sb * k(i) with k rising from 0 to at most e: the wanted k form [kLo, kHi].
  i64 kLo, kHi;
  CountsInto(f.b, f.sb, lo, hi, kLo, kHi);
  const i64 e = static_cast<i64>(f.e);
  kLo = std::clamp<i64>(kLo, 0, e + 1);
  if (kHi < 0 || kLo > kHi || kLo > e) {
    first = last = 0;
    return;
  }
  kHi = std::min<i64>(kHi, e);
  first = std::max(first, f.FirstStepWithMinor(static_cast<u64>(kLo)));
  last = std::min(last, f.FirstStepWithMinor(static_cast<u64>(kHi) + 1));
}

// Builds the frame of a line, or returns false for a line of zero length.
inline bool MakeFrame(i64 x1, i64 y1, i64 x2, i64 y2, Frame& f, bool& xMajor) {
  const u64 dx = static_cast<u64>(x2 > x1 ? x2 - x1 : x1 - x2);
  const u64 dy = static_cast<u64>(y2 > y1 ? y2 - y1 : y1 - y2);
  const i64 sx = x1 < x2 ? 1 : -1;
  const i64 sy = y1 < y2 ? 1 : -1;
  xMajor = dx >= dy;
  if (xMajor)
    f = Frame{x1, y1, sx, sy, dx, dy, sy > 0 ? 0u : 1u};
  else
    f = Frame{y1, x1, sy, sx, dy, dx, sx > 0 ? 0u : 1u};
  return f.d != 0;
}

}  // namespace line_stepper_detail

// Visits every pixel of the line from (x1, y1) to (x2, y2), end excluded. Ends must lie within
// ±2^31 of each other's axis range.
template <class Plot>
void StepLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Plot&& plot) {
  using namespace line_stepper_detail;
  Frame f;
  bool xMajor;
  if (!MakeFrame(x1, y1, x2, y2, f, xMajor)) return;
  if (xMajor)
    WalkFrame(f, 0, f.d, [&](i64 a, i64 b) { plot(a, b); });
  else
    WalkFrame(f, 0, f.d, [&](i64 a, i64 b) { plot(b, a); });
}

// Visits exactly those pixels of StepLine's walk that lie in columns [left, right) and rows
// [top, bottom), in the same order, without stepping through the others.
template <class Plot>
void StepLineClipped(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t left,
                     std::int64_t top, std::int64_t right, std::int64_t bottom, Plot&& plot) {
  using namespace line_stepper_detail;
  Frame f;
  bool xMajor;
  if (!MakeFrame(x1, y1, x2, y2, f, xMajor)) return;
  u64 first = 0, last = f.d;
  if (xMajor) {
    MajorWindow(f, left, right, first, last);
    MinorWindow(f, top, bottom, first, last);
    WalkFrame(f, first, last, [&](i64 a, i64 b) { plot(a, b); });
  } else {
    MajorWindow(f, top, bottom, first, last);
    MinorWindow(f, left, right, first, last);
    WalkFrame(f, first, last, [&](i64 a, i64 b) { plot(b, a); });
  }
}

// Visits the same pixels as StepLine, in the same order, as pointers into a raster of `stride`
// elements a row whose element (0, 0) is at `origin`: the walk moves a pointer instead of
// coordinates. Every pixel of the line must lie inside the raster. The time diagram draws
// thousands of lines one to five pixels long; per pixel this saves a row multiplication, and
// per line the clipping windows (measured: its redraw at 1920 x 1080 takes 8 % less at ratio 1
// and 30 % less at ratio 2, where every step sets two pixels).
template <class Pixel, class Visit>
void StepLineInRaster(Pixel* origin, std::ptrdiff_t stride, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                      std::int64_t y2, Visit&& visit) {
  using namespace line_stepper_detail;
  Frame f;
  bool xMajor;
  if (!MakeFrame(x1, y1, x2, y2, f, xMajor)) return;
  const std::ptrdiff_t major = xMajor ? f.sa : f.sa * stride;
  const std::ptrdiff_t minor = xMajor ? f.sb * stride : f.sb;
  Pixel* pixel = origin + y1 * stride + x1;
  // The error term and its rule as WalkFrom has them.
  const i64 twoE = 2 * static_cast<i64>(f.e), twoD = 2 * static_cast<i64>(f.d);
  i64 err = twoE - static_cast<i64>(f.d);
  for (u64 i = 0; i < f.d; ++i, pixel += major) {
    visit(pixel);
    if (err > 0 || (err == 0 && f.tie == 0)) {
      pixel += minor;
      err -= twoD;
    }
    err += twoE;
  }
}
