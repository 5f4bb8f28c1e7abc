#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "TestBus.h"

namespace {

std::unique_ptr<EmulatedUsbBus>& BusSlot() {
  static std::unique_ptr<EmulatedUsbBus> bus;
  return bus;
}

}  // namespace

EmulatedUsbBus& TestBus() {
  if (!BusSlot()) BusSlot() = std::make_unique<EmulatedUsbBus>();
  return *BusSlot();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication application(argc, argv);  // for the log's event loop
  const int result = RUN_ALL_TESTS();
  // The testbed goes before the process ends, taking its temporary directory along.
  BusSlot().reset();
  return result;
}
