#pragma once
// An off-screen image with its own canvas, for composing a face before it reaches the screen.

#include <QImage>

#include "TCanvas.h"

class TBitmap {
 public:
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  TCanvas& Canvas() { return canvas_; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  TCanvas canvas_;
};
