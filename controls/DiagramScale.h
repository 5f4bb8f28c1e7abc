#pragma once
// A diagram's scale: the ranges and grid steps of its last paint with valid ranges, and the plot
// area of its last paint. Each diagram keeps its own and maps data values to pixels through it, so
// a drawing lands where that diagram's last paint put its axes, whichever diagram painted since.

#include <cmath>
#include <limits>
#include <stdexcept>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

struct TDiagramScale {
  double ScaleXmin = 0;
  double ScaleXmax = 0;
  double ScaleXstep = 0;
  double ScaleYmin = 0;
  double ScaleYmax = 0;
  double ScaleYstep = 0;
  int PlotLeft = 0;
  int PlotTop = 0;
  int PlotWidth = 0;
  int PlotHeight = 0;
};

// Raised when a value has no pixel: the rounded position is not a finite number within reach of
// an int (an empty or infinite range, an extreme value).
class DiagramMappingError : public std::range_error {
 public:
  using std::range_error::range_error;
};

[[noreturn]] void ThrowNoPixel();

// Offsets stay within ±2^30 pixels, so that the line stepper's differences cannot overflow.
constexpr int kMaxPixelOffset = 1 << 30;

// A pixel offset rounded to the nearest integer, halves to even (the default rounding mode).
inline int PixelOffset(double offset) {
#ifdef __SSE2__
  // The conversion instruction rounds in the current mode, as nearbyint does, without nearbyint's
  // call into libm. A value whose rounding has no int, NaN included, converts to INT_MIN, which
  // the range check refuses.
  const int rounded = _mm_cvtsd_si32(_mm_set_sd(offset));
  if (rounded < -kMaxPixelOffset || rounded > kMaxPixelOffset) ThrowNoPixel();
  return rounded;
#else
  const double rounded = std::nearbyint(offset);
  if (!(std::fabs(rounded) <= kMaxPixelOffset)) ThrowNoPixel();
  return static_cast<int>(rounded);
#endif
}

// The unrounded offsets of a value from the plot area's left edge and from its bottom edge.
inline double XOffset(const TDiagramScale& scale, double x) {
  return scale.PlotWidth * ((x - scale.ScaleXmin) / (scale.ScaleXmax - scale.ScaleXmin));
}
inline double YOffset(const TDiagramScale& scale, double y) {
  return scale.PlotHeight * ((y - scale.ScaleYmin) / (scale.ScaleYmax - scale.ScaleYmin));
}

// The axis value at a pixel column (or a point between columns), the inverse of XOffset; the plot
// area must have a width.
inline double XValueAt(const TDiagramScale& scale, double column) {
  return scale.ScaleXmin + (column - scale.PlotLeft) / scale.PlotWidth * (scale.ScaleXmax - scale.ScaleXmin);
}

// The pixel column of x: the minimum on PlotLeft, the maximum on PlotLeft + PlotWidth. Nothing
// is clipped; a negative plot width maps backwards.
inline int MapX(const TDiagramScale& scale, double x) {
  return scale.PlotLeft + PixelOffset(XOffset(scale, x));
}

// The pixel row of y: the minimum on PlotTop + PlotHeight, the maximum on PlotTop (y grows up).
inline int MapY(const TDiagramScale& scale, double y) {
  return scale.PlotTop + scale.PlotHeight - PixelOffset(YOffset(scale, y));
}

struct TPixelLine {
  int X1, Y1, X2, Y2;
};

// Both ends of a line, as MapX and MapY give them; a redraw maps tens of thousands of lines.
inline TPixelLine MapLine(const TDiagramScale& scale, double x1, double y1, double x2, double y2) {
  const int bottom = scale.PlotTop + scale.PlotHeight;
#ifdef __SSE2__
  // The two quotients of an axis in one division instruction, which rounds each of them exactly
  // as a scalar division does, and the four ends rounded and checked together, inline: a tenth
  // of the time diagram's redraw at 630 x 372 (measured against four divisions and nearbyint).
  const __m128d ox = _mm_mul_pd(_mm_set1_pd(scale.PlotWidth),
                                _mm_div_pd(_mm_sub_pd(_mm_set_pd(x2, x1), _mm_set1_pd(scale.ScaleXmin)),
                                           _mm_set1_pd(scale.ScaleXmax - scale.ScaleXmin)));
  const __m128d oy = _mm_mul_pd(_mm_set1_pd(scale.PlotHeight),
                                _mm_div_pd(_mm_sub_pd(_mm_set_pd(y2, y1), _mm_set1_pd(scale.ScaleYmin)),
                                           _mm_set1_pd(scale.ScaleYmax - scale.ScaleYmin)));
  const __m128i ends = _mm_unpacklo_epi64(_mm_cvtpd_epi32(ox), _mm_cvtpd_epi32(oy));  // x1 x2 y1 y2
  const __m128i beyond = _mm_or_si128(_mm_cmpgt_epi32(ends, _mm_set1_epi32(kMaxPixelOffset)),
                                      _mm_cmplt_epi32(ends, _mm_set1_epi32(-kMaxPixelOffset)));
  if (_mm_movemask_epi8(beyond) != 0) ThrowNoPixel();
  alignas(16) int offsets[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(offsets), ends);
  return {scale.PlotLeft + offsets[0], bottom - offsets[2], scale.PlotLeft + offsets[1], bottom - offsets[3]};
#else
  // All four quotients are formed before the first rounding, so that the divisions overlap.
  const double ox1 = XOffset(scale, x1), oy1 = YOffset(scale, y1);
  const double ox2 = XOffset(scale, x2), oy2 = YOffset(scale, y2);
  return {scale.PlotLeft + PixelOffset(ox1), bottom - PixelOffset(oy1), scale.PlotLeft + PixelOffset(ox2),
          bottom - PixelOffset(oy2)};
#endif
}

// MapLine for the many lines of one paint, which share a scale: the quotient of each end by the
// axis's range becomes a product with the plot size per unit, worked out once. A product can
// differ from the quotient in its last bits, which changes a pixel only where the offset lies
// next to a half; so the product's offset is taken only where it lies clearly inside a pixel
// (no nearer to a half than 2^-19, and under the 2^30 pixels that have one, where the two differ
// by less than 2^-20), and any other line is mapped by MapLine: the pixels are MapLine's exactly. A redraw is
// a chain of short lines, and the division's latency held up each one: measured with
// bench/diagram_bench (A/B, one core), the time diagram's redraw takes 13 % less at 630 x 372 and
// 8 to 10 % less at 1920 x 1080.
class TLineMapping {
 public:
  TLineMapping() = default;
  explicit TLineMapping(const TDiagramScale& scale) : scale_(scale) {
    const double x = scale.PlotWidth / (scale.ScaleXmax - scale.ScaleXmin);
    const double y = scale.PlotHeight / (scale.ScaleYmax - scale.ScaleYmin);
    // The bound above holds for products of normal numbers; with any other, MapLine decides.
    if (std::isnormal(x) && std::isnormal(y)) xPerUnit_ = x, yPerUnit_ = y;
  }

  TPixelLine Map(double x1, double y1, double x2, double y2) const {
#ifdef __SSE2__
    const __m128d ox =
        _mm_mul_pd(_mm_sub_pd(_mm_set_pd(x2, x1), _mm_set1_pd(scale_.ScaleXmin)), _mm_set1_pd(xPerUnit_));
    const __m128d oy =
        _mm_mul_pd(_mm_sub_pd(_mm_set_pd(y2, y1), _mm_set1_pd(scale_.ScaleYmin)), _mm_set1_pd(yPerUnit_));
    const __m128i rx = _mm_cvtpd_epi32(ox), ry = _mm_cvtpd_epi32(oy);
    // |offset - rounded| < 1/2 - 2^-19 and |offset| < 2^30 for all four; NaN fails both.
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d inside = _mm_set1_pd(0.5 - 0x1p-19), within = _mm_set1_pd(0x1p30);
    const __m128d clear = _mm_and_pd(
        _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(ox, _mm_cvtepi32_pd(rx)), magnitude), inside),
                   _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(oy, _mm_cvtepi32_pd(ry)), magnitude), inside)),
        _mm_and_pd(_mm_cmplt_pd(_mm_and_pd(ox, magnitude), within),
                   _mm_cmplt_pd(_mm_and_pd(oy, magnitude), within)));
    if (_mm_movemask_pd(clear) != 3) return MapLine(scale_, x1, y1, x2, y2);
    const int bottom = scale_.PlotTop + scale_.PlotHeight;
    return {scale_.PlotLeft + _mm_cvtsi128_si32(rx), bottom - _mm_cvtsi128_si32(ry),
            scale_.PlotLeft + _mm_cvtsi128_si32(_mm_shuffle_epi32(rx, 1)),
            bottom - _mm_cvtsi128_si32(_mm_shuffle_epi32(ry, 1))};
#else
    return MapLine(scale_, x1, y1, x2, y2);
#endif
  }

 private:
  TDiagramScale scale_;
  // NaN, which no offset made with it passes: every line is MapLine's.
  double xPerUnit_ = std::numeric_limits<double>::quiet_NaN();
  double yPerUnit_ = std::numeric_limits<double>::quiet_NaN();
};
