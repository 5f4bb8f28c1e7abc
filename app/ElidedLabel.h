#pragma once
// A status-line section that gives way first when the line is short: it shows as much of its text
// as its width holds, cut in the middle ("Mitschreiben: Zeit 2026-1…21-30-00.csv"), so that the
// sections beside it keep their whole text. text() and what a screen reader reads stay whole.

#include <QLabel>

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  // Its whole text when there is room; at least a few characters and the ellipsis.
  QSize minimumSizeHint() const override;
  // The text as it is shown at the label's width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
