#pragma once
// morlu812 --listen without a window: the remote control (RemoteControl.h) on its own acquisition,
// its own time recording and the settings file's channels, on a QtCore event loop, until SIGINT or
// SIGTERM. The box may come and go; its presence is checked every second, as the log does.

#include <cstdio>

#include "BoxLink.h"
#include "ListenSettings.h"

// Returns the exit status: 0 after a stop signal, 1 when it cannot listen or has no firmware (unless
// firmwareNeeded is false, as for the simulated box). Says where it listens on err.
int RunHeadlessRemote(const ListenSettings& settings, BoxLink& link, bool firmwareNeeded,
                      std::FILE* err = stderr);
