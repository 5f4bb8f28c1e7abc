#pragma once
// The one libusb context of the process.

struct libusb_context;

// Created at the first call; null when libusb cannot be set up (reported once on standard error).
// It is never torn down, so drivers that close their handles during static destruction still find it.
libusb_context* ProcessLibUsbContext();
