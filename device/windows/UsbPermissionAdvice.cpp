#include "../UsbPermissionAdvice.h"

// On Windows libusb reaches a device through the WinUSB driver; a box bound to another driver (or to
// none) is refused as this one is.
const char* UsbPermissionAdvice() {
  return "  Bind the WinUSB driver to the box, e.g. with Zadig (Options > List All Devices, choose the\n"
         "  box, WinUSB, Replace Driver), and close any other program that holds it;\n"
         "  then plug the box in again (README.md, \"Using a real box\").\n";
}
