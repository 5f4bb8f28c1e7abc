#include "RealBox.h"

#include "UsbBox.h"

std::shared_ptr<Box> MakeRealBox() {
  return std::make_shared<UsbBox>();
}
