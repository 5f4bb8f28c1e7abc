/*
 * Builds the shared state on first use, whatever the static initialisation order.
 */
#include "DeviceLinkState.h"

DeviceLinkState& DeviceLink() {
  static DeviceLinkState state;
  return state;
}
