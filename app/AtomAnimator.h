#pragma once
// The small animated picture of the overview page: an atom whose three electrons circle the
// nucleus, five frames of 50 ms each, looping while Animate is on and standing still otherwise.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>

class TAtomAnimator : public QWidget {
  Q_OBJECT

 public:
  static constexpr int FrameCount = 5;
  static constexpr int FrameWidth = 34;
  static constexpr int FrameHeight = 24;
  static constexpr int FrameMilliseconds = 50;

  explicit TAtomAnimator(QWidget* parent = nullptr);

  bool Animate() const { return animate_; }
  void setAnimate(bool animate);
  int Frame() const { return frame_; }
  const QImage& FrameImage(int index) const { return frames_[index]; }
  // Frame `frame` at `ratio` device pixels per pixel.
  static QImage DrawFrame(int frame, qreal ratio);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void NextFrame();
  void DrawFrames();

  std::array<QImage, FrameCount> frames_;
  QTimer timer_;
  int frame_ = 0;
  bool animate_ = false;
};
