#include "PageTools.h"

#include <QFrame>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "CopyPicture.h"

QFrame* MakeToolPanel(const char* name, QWidget* page) {
  auto* panel = new QFrame(page);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::NoFrame);
  panel->setFixedHeight(ToolPanelHeight);
  return panel;
}

QPushButton* MakeStartStopButton(const char* name, const QString& hint, QFrame* panel, QWidget* page) {
  auto* button = new QPushButton(StartCaption, panel);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(4, 4, 73, 25);
  button->setToolTip(hint);
  button->setDefault(true);
  // Qt's default button works in dialogs only: on a page, Enter is a shortcut of the page.
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), page);
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(enter, &QShortcut::activated, button, &QPushButton::click);
  }
  return button;
}

QToolButton* MakeCopyButton(const char* name, QFrame* panel) {
  auto* button = new QToolButton(panel);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(80, 4, 25, 25);
  button->setAutoRaise(true);  // flat until the pointer is over it
  button->setFocusPolicy(Qt::NoFocus);
  button->setIcon(CopyIcon());
  button->setToolTip(QStringLiteral("Kopieren als Text"));
  button->setAccessibleName(button->toolTip());  // a picture alone names nothing
  return button;
}
