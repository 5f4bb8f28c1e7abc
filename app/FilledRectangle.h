#pragma once
// A rectangle shape: filled with the brush colour, outlined one pixel wide in the pen colour.

#include "TColor.h"
#include "TGraphicControl.h"

class FilledRectangle : public TGraphicControl {
  Q_OBJECT

 public:
  explicit FilledRectangle(QWidget* parent = nullptr) : TGraphicControl(parent) {}

  TColor BrushColor() const { return brushColor_; }
  TColor PenColor() const { return penColor_; }
  void setBrushColor(TColor color);
  void setPenColor(TColor color);

 protected:
  void Paint() override;

 private:
  TColor brushColor_ = clWhite;
  TColor penColor_ = clBlack;
};
