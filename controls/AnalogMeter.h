#pragma once
// AnalogMeter: a panel meter that shows one integer as a needle on a quarter-circle scale, with the
// number printed in a band below the dial.
//
// Every property write is taken only when the value differs (and passes the property's guard);
// a taken write repaints the whole face before it returns. Rejected writes change nothing.
//
// The face is composed off screen and reaches the control in one copy. The dial (background,
// caption, ticks, labels) depends on everything but Value, so it is kept between paints and drawn
// again only when a property that shapes it, the size or the palette changes. The face image is
// kept too: a new reading puts the dial back where the last needle lay, and draws the needle, the
// band and the readout; only those parts are copied to the control (while it shows the last face),
// and only what differs there asks for a screen update.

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

  void setBKColor(TColor color);  // fill of the dial; background of caption and labels
  void setBBColor(TColor color);  // fill of the band; background of the readout
  void setNeedleColor(TColor color);
  void setValue(int value);             // any value; outside 0..Max the needle swings past the scale
  void setMax(int max);                 // taken when greater than 1
  void setMinor(int minor);             // minor ticks between two major ticks, taken in 0..10
  void setScale(const QString& scale);  // ";"-separated labels, taken when longer than 2 characters
  void setCaption(const QString& caption);

 protected:
  void Paint() override;
  void changeEvent(QEvent* event) override;

 private:
  template <class T, class Guard>
  void Write(T& field, const T& value, bool shapesDial, Guard guard);
  void DrawDial(TCanvas& canvas, const AnalogMeterGeometry& g);

  std::unique_ptr<TBitmap> dial_;
  std::unique_ptr<TBitmap> face_;
  QRect needle_;  // what the needle may cover on the face
  TColor bkColor_ = clWindow;
  TColor bbColor_ = clInactiveCaption;
  TColor needleColor_ = clBlack;
  int value_ = 0;
  int max_ = 255;
  int minor_ = 1;
  QString scale_ = QStringLiteral("0;1;2;3;4;5");
  QString caption_ = QStringLiteral("Volt");
};
