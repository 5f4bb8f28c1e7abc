#pragma once
// The emulated bus all tests of this program share, made at first use (which comes before libusb's
// set-up, in the first test's fixture) and kept until the last test has run.

#include "EmulatedUsbBus.h"

EmulatedUsbBus& TestBus();
