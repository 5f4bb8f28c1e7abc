// Program start: the application object, the main window and the message loop.
#include <QApplication>

#include "usb2.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Morlu 8/12 USB"));
  TForm1 form;
  form.show();
  return QApplication::exec();
}
