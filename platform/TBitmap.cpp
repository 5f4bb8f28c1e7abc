#include "TBitmap.h"

#include <algorithm>

TBitmap::TBitmap(int width, int height)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32), canvas_(&image_) {
  image_.fill(Qt::white);
}
