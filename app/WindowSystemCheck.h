#pragma once
// Whether QApplication will find a window system to open. Qt aborts the process when it cannot open
// one, so the program asks first and ends with a message instead. The check connects to the display
// server's socket: that tells an unset, stale or dead display (the usual cases over SSH, in cron, in
// a service) from a live one in a millisecond and without any library. An X server that refuses our
// credentials is left to Qt.

#include <QString>

struct WindowSystemCheck {
  bool reachable = true;
  QString reason;  // why not, e.g. "DISPLAY is not set"
};

// platformArgument is the -platform option's value (empty when not given); it wins over
// QT_QPA_PLATFORM as in Qt. Platforms without a display server (offscreen, minimal, vnc, eglfs ...)
// count as reachable.
WindowSystemCheck CheckWindowSystem(const QString& platformArgument);
