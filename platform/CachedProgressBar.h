#pragma once
// The window system's progress bar, for bars that move many times a second.
//
// QProgressBar repaints synchronously whenever its fill moves far enough, which paints the whole
// chain of parents under the bar and flushes it to the screen on its own; Fusion then draws the
// rounded, antialiased bar through the paint engine's thread pool. For the overview's eight bars at
// 50 readings a second that was about 40 % of the live view's processor time (measured with
// bench/live_view_cpu.sh, with and without the bars). This bar looks and reads the same, but
//  - SetPosition only schedules a repaint, and only when the picture changes, so the bars join the
//    window's one paint per reading;
//  - with Fusion, whose picture depends on the position only through the fill width, the picture
//    of bar and background is drawn once per fill width and kept in QPixmapCache, shared by bars of
//    the same size on the same background; a paint copies it, opaquely, so no parent paints.
// Other styles may animate or draw in steps of their own: the bar then paints as QProgressBar does.

#include <QImage>
#include <QPoint>
#include <QProgressBar>
#include <QString>

class QStyleOptionProgressBar;

class CachedProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit CachedProgressBar(QWidget* parent = nullptr);

  // Sets the value as setValue does; the screen follows at the window's next paint.
  void SetPosition(int position);
  // The text shown on the bar; none while it is hidden. QProgressBar formats it through the locale
  // for every style option, which setValue and each paint ask for, shown or not.
  QString text() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // What of the value decides the picture: positions with the same fill look the same.
  struct Fill {
    qint64 width;
    bool started, complete;
    bool operator==(const Fill&) const = default;
  };
  Fill FillOf(int position);
  // The whole key of the picture, with the background captured last.
  QString PictureKey(const QStyleOptionProgressBar& option);
  // The parents' pixels under the bar, at the device-pixel ratio, from the bar's place now.
  bool HasBackground() const;
  void CaptureBackground();
  void ForgetBackground();

  QImage background_;
  QPoint backgroundAt_;  // the bar's place in its window when the background was captured
  QString backgroundKey_;
  int contentsWidth_ = -1;  // of the style's contents rectangle, asked once per geometry
  bool keepsPictures_ = false;
  bool capturing_ = false;
  bool captureQueued_ = false;
};
