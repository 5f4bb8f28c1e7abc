/*
 * Draws an analog meter and repaints it when one of its properties changes. The setters go through
 * Write, which drops unchanged or refused values without notice. Paint builds the picture from the
 * stored fields on a bitmap, in an order that matters because later shapes cover earlier ones:
 * face, caption, scale, needle, lower band, value.
 */
#include "amm.h"

#include "AnalGeometry.h"
#include "TBitmap.h"

namespace {

// Stores the value and repaints when it differs and the guard lets it pass.
template <class T, class Guard>
void Write(TAnal& meter, T& field, const T& value, Guard guard) {
  if (field == value || !guard(value)) return;
  field = value;
  meter.Repaint();
}

constexpr auto any = [](const auto&) { return true; };

void Line(TCanvas& canvas, QPoint from, QPoint to) {
  canvas.MoveTo(from.x(), from.y());
  canvas.LineTo(to.x(), to.y());
}

}  // namespace

TAnal::TAnal(QWidget* owner) : TGraphicControl(owner) {
  resize(190, 145);
}

void TAnal::setBKColor(TColor color) {
  Write(*this, bkColor_, color, any);
}
void TAnal::setBBColor(TColor color) {
  Write(*this, bbColor_, color, any);
}
void TAnal::setNeedleColor(TColor color) {
  Write(*this, needleColor_, color, any);
}
void TAnal::setValue(int value) {
  Write(*this, value_, value, any);
}
// A maximum of 1 or less leaves the old one in force.
void TAnal::setMax(int max) {
  Write(*this, max_, max, [](int v) { return v > 1; });
}
void TAnal::setMinor(int minor) {
  Write(*this, minor_, minor, [](int v) { return v >= 0 && v <= 10; });
}
// Texts of two characters or fewer are refused, so the previous scale stays.
void TAnal::setScale(const QString& scale) {
  Write(*this, scale_, scale, [](const QString& v) { return v.size() > 2; });
}
void TAnal::setCaption(const QString& caption) {
  Write(*this, caption_, caption, any);
}

void TAnal::Paint() {
  // The face is composed off screen and reaches the control in one copy, so the screen never
  // shows a half-drawn meter.
  QString rest = scale_;
  TBitmap bitmap(Width(), Height());
  TCanvas& c = bitmap.Canvas();

  const int divisions = CountDivisions(scale_);
  const AnalGeometry g = ComputeAnalGeometry(Width(), Height());
  auto point = [&g](double alpha, double f) { return DialPoint(g, alpha, f); };

  c.SetTextAlign(TA_CENTER | TA_TOP);

  // Pen and brush share the colour, so the rectangle shows no outline.
  c.Pen.Color = bkColor_;
  c.Brush.Color = bkColor_;
  c.Brush.Style = bsSolid;
  c.Rectangle(0, 0, Width(), g.BandTop);

  c.TextOut(g.PivotX, g.BandTop - 20, caption_);

  c.Pen.Color = clBlack;
  for (int k = 0; k <= divisions; ++k) {
    double alpha = MajorTickAngle(k, divisions);
    Line(c, point(alpha, 0.86), point(alpha, 1.0));
    const QPoint labelAt = point(alpha, 1.1);
    // Labels are taken from the copy in rest, one per major tick in order, so scale_ stays whole
    // for the next paint.
    c.TextOut(labelAt.x(), labelAt.y(), TakeScaleLabel(rest));
    if (alpha < 135 && minor_ > 0) {
      // With 4 divisions and 4 minor ticks the step is 22.5 / 5 = 4.5 degrees, which leaves the
      // fifth step to the next major tick. None follow a major tick at 135.
      const double step = (90.0 / divisions) / (minor_ + 1);
      for (int m = 0; m < minor_; ++m) {
        alpha += step;
        Line(c, point(alpha, 0.92), point(alpha, 0.86));
      }
    }
  }

  c.Pen.Color = needleColor_;
  Line(c, QPoint(g.PivotX, g.PivotY), point(NeedleAngle(value_, max_), 1.0));

  // Painted after the needle, the band covers whatever part of it reaches below BandTop.
  c.Brush.Color = bbColor_;
  c.Pen.Color = bbColor_;
  c.Rectangle(0, g.BandTop, Width(), Height());

  // Writes the value as it was set, independent of the angle computed for the needle.
  c.TextOut(g.PivotX, g.BandTop + 20, QString::number(value_));

  Canvas()->Draw(0, 0, bitmap);
}
