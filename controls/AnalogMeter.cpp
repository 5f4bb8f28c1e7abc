#include "AnalogMeter.h"

#include <algorithm>
#include <cmath>

#include "AnalogMeterGeometry.h"
#include "TBitmap.h"

namespace {

constexpr auto any = [](const auto&) { return true; };

void Line(TCanvas& canvas, QPoint from, QPoint to) {
  canvas.MoveTo(from.x(), from.y());
  canvas.LineTo(to.x(), to.y());
}

}  // namespace

// Stores the value and repaints when it differs and the guard lets it pass.
template <class T, class Guard>
void AnalogMeter::Write(T& field, const T& value, bool shapesDial, Guard guard) {
  if (field == value || !guard(value)) return;
  field = value;
  if (shapesDial) dial_.reset();
  Repaint();
}

AnalogMeter::AnalogMeter(QWidget* owner) : TGraphicControl(owner) {
  resize(190, 145);
}

void AnalogMeter::setBKColor(TColor color) {
  Write(bkColor_, color, true, any);
}
void AnalogMeter::setBBColor(TColor color) {
  Write(bbColor_, color, false, any);
}
void AnalogMeter::setNeedleColor(TColor color) {
  Write(needleColor_, color, false, any);
}
void AnalogMeter::setValue(int value) {
  Write(value_, value, false, any);
}
void AnalogMeter::setMax(int max) {
  // The labels come from the scale text, not from the maximum, so the dial stays valid. The guard
  // also keeps the divisor in NeedleAngle above zero.
  Write(max_, max, false, [](int v) { return v > 1; });
}
void AnalogMeter::setMinor(int minor) {
  Write(minor_, minor, true, [](int v) { return v >= 0 && v <= 10; });
}
void AnalogMeter::setScale(const QString& scale) {
  Write(scale_, scale, true, [](const QString& v) { return v.size() > 2; });
}
void AnalogMeter::setCaption(const QString& caption) {
  Write(caption_, caption, true, any);
}

void AnalogMeter::setTextScale(double scale) {
  Write(textScale_, scale, true, [](double v) { return v >= 1; });
}

void AnalogMeter::ScaleFont(TCanvas& canvas) const {
  canvas.Font.Size = static_cast<int>(std::nearbyint(TFont{}.Size * textScale_));
}

int AnalogMeter::TextDistance() const {
  constexpr int kClassicDistance = 20;
  return static_cast<int>(std::nearbyint(kClassicDistance * textScale_));
}

void AnalogMeter::changeEvent(QEvent* event) {
  dial_.reset();  // system colours may resolve differently now
  TGraphicControl::changeEvent(event);
}

// Dial area, caption, major ticks with their labels, and minor ticks, in that order.
void AnalogMeter::DrawDial(TCanvas& c, const AnalogMeterGeometry& g) {
  QString rest = scale_;
  const int divisions = CountDivisions(scale_);
  auto point = [&g](double alpha, double f) { return DialPoint(g, alpha, f); };

  c.SetTextAlign(TA_CENTER | TA_TOP);
  c.Pen.Color = bkColor_;
  c.Brush.Color = bkColor_;
  c.Brush.Style = bsSolid;
  c.Rectangle(0, 0, Width(), g.BandTop);

  ScaleFont(c);
  c.TextOut(g.PivotX, g.BandTop - TextDistance(), caption_);

  c.Pen.Color = clBlack;
  for (int k = 0; k <= divisions; ++k) {
    double alpha = MajorTickAngle(k, divisions);
    Line(c, point(alpha, 0.86), point(alpha, 1.0));
    const QPoint labelAt = point(alpha, 1.1);
    c.TextOut(labelAt.x(), labelAt.y(), TakeScaleLabel(rest));
    if (alpha < 135 && minor_ > 0) {
      const double step = (90.0 / divisions) / (minor_ + 1);
      for (int m = 0; m < minor_; ++m) {
        alpha += step;
        Line(c, point(alpha, 0.92), point(alpha, 0.86));
      }
    }
  }
}

void AnalogMeter::Paint() {
  const AnalogMeterGeometry g = ComputeAnalogMeterGeometry(Width(), Height());
  TCanvas& c = *Canvas();
  const QRect whole(0, 0, Width(), Height());
  const QRect band(0, g.BandTop, Width(), Height() - g.BandTop);
  // The kept dial follows the control's size and pixel ratio.
  const bool dialStale = !dial_ || dial_->Width() != Width() || dial_->Height() != Height() ||
                         dial_->PixelRatio() != PixelRatio();
  if (dialStale) {
    dial_ = std::make_unique<TBitmap>(Width(), Height(), PixelRatio());
    DrawDial(dial_->Canvas(), g);
  }
  // While the image holds the last face, a reading puts the dial back where the last needle lay
  // above the band, and the band where the last readout lay: the band covered the rest of that
  // needle at the last reading. Else the face is drawn whole.
  const bool anew = dialStale || !ShowsLastPaint();
  if (anew)
    c.Draw(0, 0, *dial_, whole);
  else
    c.Copy(0, 0, *dial_, needle_ & QRect(0, 0, Width(), g.BandTop));

  // A line sets pixels only inside the rectangle its ends span.
  const QPoint pivot(g.PivotX, g.PivotY), tip = DialPoint(g, NeedleAngle(value_, max_), 1.0);
  const QRect needle = QRect(QPoint(std::min(pivot.x(), tip.x()), std::min(pivot.y(), tip.y())),
                             QPoint(std::max(pivot.x(), tip.x()), std::max(pivot.y(), tip.y()))) &
                       whole;
  c.Pen.Color = needleColor_;
  Line(c, pivot, tip);

  // The band covers what of the needle reaches into it; the readout is drawn on its paper, whose
  // cell covers the last readout's where they overlap.
  c.Brush.Color = bbColor_;
  const auto fillBand = [&c, &band](const QRect& part) {
    const QRect area = part & band;
    if (!area.isEmpty()) c.FillRect({area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  };
  if (anew) {
    fillBand(band);
  } else {
    fillBand(needle);
    fillBand(readout_);
  }
  c.SetTextAlign(TA_CENTER | TA_TOP);
  ScaleFont(c);
  readout_ = c.TextOut(g.PivotX, g.BandTop + TextDistance(), QString::number(value_));
  needle_ = needle;
}
