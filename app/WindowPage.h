#pragma once
// What the window's frame asks of a page. The frame runs the pages' steps in its creation,
// destruction and page switch, and hands Enter to the page that is shown.

#include <QWidget>

class QPushButton;

class WindowPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // The creation step, after the settings have been applied; pages run it in tab order.
  virtual void SetUp() {}
  // The destruction step; pages run it in reverse tab order.
  virtual void Release() {}
  // The page switch's step, for the page that has just become the active one.
  virtual void Activated() {}
  // The page's default button, which Enter clicks while the page is shown; none by default.
  virtual QPushButton* DefaultButton() const { return nullptr; }
};
