#pragma once
// Base of the windowless controls: a widget that keeps a retained image of its own size.
// Canvas draws into that image; paintEvent only copies it to the screen.
//
// Paint() draws the whole face; Repaint() runs it at once (the property setters' "repaint now"),
// Invalidate() defers it to the next paint event. Drawing from outside Paint lands in the same
// image and shows at the next screen update, until the next Paint wipes it. A resize, a palette
// change, a show after being hidden and a move to a screen of another pixel ratio mark the
// control dirty, so its face is drawn afresh.
//
// The image has the device-pixel ratio of the control's screen (see PixelRatioOf), so the face is
// drawn at the screen's resolution while geometry stays in logical pixels. The changes the
// canvas reports are gathered into one rectangle that is scheduled for a screen update whole, and
// a paint event copies just the part it was asked for (at a fractional ratio, where the image is
// scaled down smoothly, one pixel more on each side).

#include <QImage>
#include <QRect>
#include <QWidget>

#include "TCanvas.h"

class TGraphicControl : public QWidget {
  Q_OBJECT

 public:
  explicit TGraphicControl(QWidget* parent = nullptr);

  int Left() const { return x(); }
  int Top() const { return y(); }
  int Width() const { return width(); }
  int Height() const { return height(); }
  void setLeft(int left) { move(left, y()); }
  void setTop(int top) { move(x(), top); }
  void setWidth(int w) { resize(w, height()); }
  void setHeight(int h) { resize(width(), h); }
  void SetBounds(int left, int top, int w, int h) { setGeometry(left, top, w, h); }

  TCanvas* Canvas() {
    if (size() != imageFor_) SyncImageSize();  // inline: a redraw asks for the canvas per line
    return &canvas_;
  }
  // The retained image: what the control shows, at PixelRatio() device pixels per pixel.
  const QImage& Image() {
    SyncImageSize();
    return image_;
  }
  // Device pixels per logical pixel of the retained image, a whole number.
  int PixelRatio() const { return ratio_; }
  // False while the control has no area to draw on; Paint is skipped then.
  bool HasSurface() const { return width() > 0 && height() > 0; }

  void Invalidate();
  // Paints now when there is a surface, then schedules the screen update.
  void Repaint();

  // Whether the retained image still holds what the last Paint left there: it is not new since,
  // and nothing outside Paint has drawn into it. A Paint may then draw only what differs.
  bool ShowsLastPaint() const { return showsLastPaint_; }

 protected:
  // Draws the whole face into Canvas().
  virtual void Paint() = 0;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Schedules a screen update of a changed part (logical pixels).
  void ScheduleUpdate(const QRect& rect);
  // The part of the screen that shows a changed part of the image (logical pixels).
  QRect ScreenArea(const QRect& changed) const;
  // Takes the ratio of the screen the control is on now; a new ratio makes the image anew.
  void SyncPixelRatio();
  // Keeps the retained image the size of the control; a new image is blank and dirty.
  void SyncImageSize();
  void RunPaint();

  QImage image_;
  TCanvas canvas_;
  int ratio_ = 1;
  bool fractional_ = false;  // the screen's ratio is not a whole number: the image is scaled down
  QSize imageFor_{-1, -1};   // the control's size the image was last made for
  bool dirty_ = true;
  bool painting_ = false;
  bool showsLastPaint_ = false;
  // What has been passed to update() since the last paint event: changes inside it need no call.
  QRect pendingUpdate_;
  QRect paintChanged_;  // what the running Paint has changed so far
};
