#pragma once
// Which driver the device link talks to: chosen once at program start (the libusb driver or the
// simulated box), replaced freely in tests.

#include <memory>

#include "EzUsbDriver.h"

// Selects the driver for every later request; null selects none, so that every open fails.
void SetEzUsbDriver(std::shared_ptr<EzUsbDriver> driver);

// The selected driver, or one that has no device when none is selected.
EzUsbDriver& SelectedEzUsbDriver();
