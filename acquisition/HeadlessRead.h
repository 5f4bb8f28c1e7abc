#pragma once
// morlu812 --read: one reading set of the chosen channels as a CSV header and row, no window.

#include <cstdio>

#include "BoxLink.h"
#include "LogSettings.h"

// Loads the firmware into link and sends it, lets the converter settle and prints the reading to out.
// Returns the exit status: 0, or 1 with one line on err when the firmware file is missing (unless the
// box is simulated), no box is there or it does not answer the reading in full.
int RunHeadlessRead(const ReadSettings& settings, BoxLink& link, std::FILE* out = stdout,
                    std::FILE* err = stderr);
