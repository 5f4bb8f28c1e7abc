// A window with the eight meters of the main window at readings 0, 585, 1170 … 4095, for looking
// at the meter's face on a real screen: build/bench/meter_gallery
#include <QApplication>
#include <QWidget>

#include "AnalogMeter.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Meters"));
  window.resize(4 * 145 + 8, 2 * 113 + 8);
  for (int i = 0; i < 8; ++i) {
    auto* meter = new AnalogMeter(&window);
    meter->SetBounds(4 + (i % 4) * 145, 4 + (i / 4) * 113, 137, 105);
    meter->setMax(4095);
    meter->setScale(QStringLiteral("0;1;2;3;4"));
    meter->setCaption(QStringLiteral("CH%1 in Volt").arg(i + 1));
    meter->setValue(i * 585);
  }
  window.show();
  return QApplication::exec();
}
