#pragma once
// What to do when the box is there but cannot be opened: the system's own way to give the program
// the device (a udev rule on Linux, the WinUSB driver on Windows).

// Lines of the hint, each indented by two spaces and ended by a newline.
const char* UsbPermissionAdvice();
