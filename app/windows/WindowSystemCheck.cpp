#include "../WindowSystemCheck.h"

// Windows' window system is always there for a program running on the desktop; there is no display
// server to be away.
WindowSystemCheck CheckWindowSystem(const QString&) {
  return {};
}
