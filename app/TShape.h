#pragma once
// A rectangle shape: filled with the brush colour, outlined one pixel wide in the pen colour.

#include <QWidget>

#include "TColor.h"

class TShape : public QWidget {
  Q_OBJECT

 public:
  explicit TShape(QWidget* parent = nullptr);

  TColor BrushColor() const { return brushColor_; }
  TColor PenColor() const { return penColor_; }
  void setBrushColor(TColor color);
  void setPenColor(TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor brushColor_ = clWhite;
  TColor penColor_ = clBlack;
};
