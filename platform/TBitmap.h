#pragma once
// An off-screen image with its own canvas, for composing a face before it reaches the screen.
// Its size is given in logical pixels; a device-pixel ratio above 1 (a whole number) makes the
// image that many times larger in each direction, so that a face composed for a
// high-resolution screen stays sharp.

#include <QImage>

#include "TCanvas.h"

class TBitmap {
 public:
  TBitmap(int width, int height, int pixelRatio = 1);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int PixelRatio() const { return ratio_; }
  TCanvas& Canvas() { return canvas_; }
  const QImage& Image() const { return image_; }

 private:
  int width_, height_, ratio_;
  QImage image_;
  TCanvas canvas_;
};
