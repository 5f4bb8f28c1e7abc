/*
 * Clamps size and ratio, then builds the image that the canvas draws on.
 */
#include "TBitmap.h"

#include <algorithm>

TBitmap::TBitmap(int width, int height, int pixelRatio)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      ratio_(std::max(pixelRatio, 1)),
      image_(width_ * ratio_, height_ * ratio_, QImage::Format_RGB32),
      canvas_(&image_) {
  image_.setDevicePixelRatio(ratio_);
  // A new QImage's pixels are uninitialised.
  image_.fill(Qt::white);
}
