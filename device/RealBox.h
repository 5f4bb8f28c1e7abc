#pragma once
// The box a real device is reached through. On Windows: the EZ-USB general-purpose kernel driver
// when its device "\\.\ezusb-0" is there at start (a lab PC with that driver installed), else
// libusb over WinUSB; elsewhere libusb.

#include <memory>

#include "Box.h"

std::shared_ptr<Box> MakeRealBox();
