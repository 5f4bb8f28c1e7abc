// Program start: the application object, the driver, the main window and the message loop.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <cstdio>
#include <memory>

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
  QApplication application(argc, argv);  // takes Qt's own options off the command line
  QApplication::setApplicationName(QStringLiteral("morlu812"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
  QApplication::setApplicationVersion(QStringLiteral(MORLU812_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Operates the Morlu 8/12 USB data-acquisition box."));
  const QCommandLineOption simulate(QStringLiteral("simulate"),
                                    QStringLiteral("Use a simulated box instead of the one on the USB bus."));
  parser.addOption(simulate);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  if (!parser.parse(QApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
    const QString problem =
        parser.errorText().isEmpty()
            ? QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().join(' '))
            : parser.errorText();
    std::fprintf(stderr, "morlu812: %s\n\n%s", qPrintable(problem), qPrintable(parser.helpText()));
    return 2;
  }
  if (parser.isSet(help)) parser.showHelp(0);
  if (parser.isSet(version)) parser.showVersion();

  SetEzUsbDriver(parser.isSet(simulate) ? MakeSimulatedBox() : MakeLibUsbDriver());
  SetDeviceMessageSink(ShowDeviceMessage);

  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
