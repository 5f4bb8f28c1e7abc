#pragma once
// The integer line stepper behind every line the controls draw: it visits the pixels from the
// first point up to, but not including, the last, the way the classic window system's LineTo
// does. A line of zero length visits nothing. The walk is symmetric: a line drawn from either
// end covers the same pixels apart from the excluded end point.

#include <cstdlib>

template <class Plot>
void StepLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  if (dx >= dy) {
    // x-major: one pixel per column; the minor step happens when the true line crosses the
    // half-pixel mark. Ties (exactly half) step when moving toward positive y, so that a
    // reversed line picks the same pixels.
    long err = 2L * dy - dx;
    int y = y1;
    for (int i = 0, x = x1; i < dx; ++i, x += sx) {
      plot(x, y);
      if (err > 0 || (err == 0 && sy > 0)) {
        y += sy;
        err -= 2L * dx;
      }
      err += 2L * dy;
    }
  } else {
    long err = 2L * dx - dy;
    int x = x1;
    for (int i = 0, y = y1; i < dy; ++i, y += sy) {
      plot(x, y);
      if (err > 0 || (err == 0 && sx > 0)) {
        x += sx;
        err -= 2L * dy;
      }
      err += 2L * dx;
    }
  }
}
