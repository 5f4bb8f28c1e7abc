// The floor under the live view's cost: what Qt and the window system alone take to show the
// overview's changes at every reading. A window of the main window's size holds eight areas where
// the meters are and eight bars; at every tick the five inputs of the simulated box that move
// change a needle's square, a readout and a bar each, and every change is painted with one fill.
// No meter is drawn and no value formatted: what this costs, any live view that updates the
// screen at every reading costs at least.
//
//   live_view_floor [period-ms]   (default 20; 0 starts no timer: the idle figure)
// bench/live_view_cpu.sh measures it beside the program when FLOOR names it.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>

namespace {

// Paints whatever part it is asked for with one colour.
class FilledArea : public QWidget {
 public:
  explicit FilledArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  void Change(const QRect& part, int shade) {
    shade_ = shade;
    update(part);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(shade_, 128, 255 - shade_));
  }

 private:
  int shade_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int period = argc > 1 ? std::atoi(argv[1]) : 20;

  QWidget window;
  window.resize(633, 445);
  std::array<FilledArea*, 8> meters{}, bars{};
  for (int channel = 0; channel < 8; ++channel) {
    const int left = 16 + (channel % 4) * 150, top = 140 + (channel / 4) * 148;
    meters[channel] = new FilledArea(&window);
    meters[channel]->setGeometry(left, top, 137, 105);
    bars[channel] = new FilledArea(&window);
    bars[channel]->setGeometry(left, top + 108, 137, 13);
  }
  window.show();

  QTimer timer;
  int tick = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++tick;
    // Sine, cosine, triangle, sawtooth and noise move at every reading; the square wave and the
    // two constant inputs do not.
    for (const int channel : {0, 1, 2, 4, 6}) {
      const int shade = (tick + 40 * channel) % 256;
      meters[channel]->Change(QRect(20 + tick % 40, 12, 45, 45), shade);  // the needle's squares
      meters[channel]->Change(QRect(54, 85, 30, 13), shade);              // the readout
      bars[channel]->Change(bars[channel]->rect(), shade);
    }
  });
  if (period > 0) timer.start(period);
  return app.exec();
}
