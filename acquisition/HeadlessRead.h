#pragma once
// morlu812 --read: one reading set of the chosen channels as a CSV header and row, no window.

#include <cstdio>
#include <memory>

#include "EzUsbDriver.h"
#include "LogSettings.h"

// Selects driver for the device link, loads and sends the firmware, lets the converter settle and
// prints the reading to out. Returns the exit status: 0, or 1 with one line on err when the firmware
// file is missing (unless the box is simulated), no box is there or it does not answer.
int RunHeadlessRead(const ReadSettings& settings, std::shared_ptr<EzUsbDriver> driver,
                    std::FILE* out = stdout, std::FILE* err = stderr);
