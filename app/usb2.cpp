#include "usb2.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Morlu 8/12 USB"));
  resize(646, 479);
}
