// The log over a box on the emulated USB bus for a while at each given interval: rows kept against
// the nominal. What the libusb path (libusb, usbdevfs and umockdev's worker thread that answers for
// the box) lets the log keep on this machine; a real bus adds its own frame timing on top.
//
//   build/bench/usb_log_run [seconds=10] [interval-ms=1 2 5 ...]
#include <stdlib.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <memory>

#include "EmulatedUsbBus.h"
#include "HeadlessLog.h"
#include "UsbBox.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  EmulatedUsbBus bus;  // before libusb is first set up
  bus.Plug({0x0547, 0x2131});
  QTemporaryDir directory;
  const std::string firmware = directory.filePath("Max186_a.bin").toStdString();
  std::ofstream(firmware, std::ios::binary) << std::string(0x210, '\x42');

  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  for (int i = 2; i < std::max(argc, 5); ++i) {
    const int intervalMs = argc > i ? std::atoi(argv[i]) : (i == 2 ? 1 : i == 3 ? 2 : 5);
    BoxLink link(std::make_shared<UsbBox>(DefaultBoxIds()));
    link.SetFirmwarePlaces({firmware});
    LogSettings settings;
    settings.path = directory.filePath(QString("log-%1ms.csv").arg(intervalMs)).toStdString();
    settings.interval = std::chrono::milliseconds(intervalMs);
    settings.duration = std::chrono::seconds(seconds);
    HeadlessLog log(settings, link);
    if (log.Run() != 0) return 1;
    const double nominal = seconds * 1000.0 / intervalMs;
    std::printf("interval %d ms: rows %lld of nominal %.0f: %.3f %%\n", intervalMs,
                static_cast<long long>(log.Scheduler().Rows()), nominal,
                100.0 * log.Scheduler().Rows() / nominal);
  }
  return 0;
}
