// Program start: the application object, the driver, the main window and the message loop.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "CommandLine.h"
#include "EzUsbDriverSelection.h"
#include "LibUsbDriver.h"
#include "SimulatedBox.h"
#include "usb2.h"

namespace {

constexpr char kTitle[] = "Morlu 8/12 USB";

// The one message box of the device link: modal, with an OK button, captioned with the title.
void ShowDeviceMessage(const std::string& message) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kTitle), QString::fromStdString(message),
                  QMessageBox::Ok);
  box.exec();
}

std::shared_ptr<EzUsbDriver> MakeSimulatedBox() {
  auto box = std::make_shared<SimulatedBox>();
  box->Attach();
  return box;
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version need no window system, so they are answered before one is opened.
  if (AsksForHelpOrVersion(argc, argv)) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    std::fputs(line.help ? qPrintable(UsageText()) : "morlu812 " MORLU812_VERSION "\n", stdout);
    return 0;
  }

  QApplication application(argc, argv);  // takes Qt's own options off the command line
  QApplication::setApplicationName(QStringLiteral("morlu812"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
  QApplication::setApplicationVersion(QStringLiteral(MORLU812_VERSION));

  const CommandLine line = ParseCommandLine(QApplication::arguments());
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "morlu812: %s\n\n%s", qPrintable(line.error), qPrintable(UsageText()));
    return 2;
  }

  SetEzUsbDriver(line.simulate ? MakeSimulatedBox() : MakeLibUsbDriver());
  SetDeviceMessageSink(ShowDeviceMessage);

  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
