#include "UsbPermissionAdvice.h"

const char* UsbPermissionAdvice() {
  return "  Install the udev rule that lets the logged-in user open it:\n"
         "    sudo cp resources/60-morlu812.rules /etc/udev/rules.d/\n"
         "    sudo udevadm control --reload-rules && sudo udevadm trigger\n"
         "  then plug the box in again (README.md, \"Using a real box\").\n";
}
