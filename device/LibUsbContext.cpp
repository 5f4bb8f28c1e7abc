/*
 * Sets up libusb on the first call and returns that same pointer afterwards.
 */
#include "LibUsbContext.h"

#include <libusb.h>

#include <iostream>

libusb_context* ProcessLibUsbContext() {
  static libusb_context* const context = [] {
    libusb_context* created = nullptr;
    const int result = libusb_init(&created);
    // The null is kept as well, so later calls do not retry libusb_init.
    if (result != LIBUSB_SUCCESS) {
      std::cerr << "morlu812: libusb could not be set up: " << libusb_strerror(result) << '\n';
      return static_cast<libusb_context*>(nullptr);
    }
    return created;
  }();
  return context;
}
