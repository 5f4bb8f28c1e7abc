#pragma once
// The device link's one message box: modal, with an OK button, captioned with the program's title;
// the detail (the places searched for a missing firmware file, one a line) behind its details
// button, in a box wide enough for its longest line, so that no path is broken within a name.

#include <QString>
#include <memory>
#include <string>

class QMessageBox;

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& message, const QString& detail);

// Shows the box and waits until it is closed; the window's sink for the device link's messages.
void ShowDeviceMessage(const std::string& message, const std::string& detail);
