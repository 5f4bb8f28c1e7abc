#pragma once
// AnalogMeter: a panel meter that shows one integer as a needle on a quarter-circle scale, with the
// number printed in a band below the dial.
//
// Every property write is taken only when the value differs (and passes the property's guard);
// a taken write repaints the whole face before it returns. Rejected writes change nothing.
//
// The dial (background, caption, ticks, labels) depends on everything but Value, so it is kept
// between paints and drawn again only when a property that shapes it, the size or the palette
// changes. While the control's image holds the last face, a new reading puts the dial back where
// the last needle lay above the band and the band where the last readout lay, then draws the
// needle, the band over its part in the band, and the readout: only what a reading can change is
// drawn, and asks for a screen update.

#include <QRect>
#include <QString>
#include <memory>

#include "AnalogMeterGeometry.h"
#include "TBitmap.h"
#include "TColor.h"
#include "TGraphicControl.h"

class AnalogMeter : public TGraphicControl {
  Q_OBJECT

 public:
  explicit AnalogMeter(QWidget* owner = nullptr);

  TColor BKColor() const { return bkColor_; }
  TColor BBColor() const { return bbColor_; }
  TColor NeedleColor() const { return needleColor_; }
  int Value() const { return value_; }
  int Max() const { return max_; }
  int Minor() const { return minor_; }
  QString Scale() const { return scale_; }
  QString Caption() const { return caption_; }
  double TextScale() const { return textScale_; }

  void setBKColor(TColor color);  // fill of the dial; background of caption and labels
  void setBBColor(TColor color);  // fill of the band; background of the readout
  void setNeedleColor(TColor color);
  void setValue(int value);             // any value; outside 0..Max the needle swings past the scale
  void setMax(int max);                 // taken when greater than 1
  void setMinor(int minor);             // minor ticks between two major ticks, taken in 0..10
  void setScale(const QString& scale);  // ";"-separated labels, taken when longer than 2 characters
  void setCaption(const QString& caption);
  // The size of the texts and of their distances from the band, as a multiple of the classic 8
  // points and 20 pixels, for a meter drawn larger than its classic size; taken when at least 1.
  void setTextScale(double scale);

 protected:
  void Paint() override;
  void changeEvent(QEvent* event) override;

 private:
  template <class T, class Guard>
  void Write(T& field, const T& value, bool shapesDial, Guard guard);
  void DrawDial(TCanvas& canvas, const AnalogMeterGeometry& g);
  // The canvas font at the text scale, and the texts' distance from the band.
  void ScaleFont(TCanvas& canvas) const;
  int TextDistance() const;

  std::unique_ptr<TBitmap> dial_;
  QRect needle_;   // what the last needle may have set
  QRect readout_;  // what the last readout may have set
  TColor bkColor_ = clWindow;
  TColor bbColor_ = clInactiveCaption;
  TColor needleColor_ = clBlack;
  int value_ = 0;
  int max_ = 255;
  int minor_ = 1;
  QString scale_ = QStringLiteral("0;1;2;3;4;5");
  QString caption_ = QStringLiteral("Volt");
  double textScale_ = 1;
};
