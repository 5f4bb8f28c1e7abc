/*
 * Builds the widgets a recording page is made of and stacks them. Each widget gets a parent when
 * it is made, so Qt deletes it along with the page or panel, and an object name to find it by. The
 * panel has to exist before the two buttons, which sit on it at fixed coordinates, and panel and
 * diagram before the layout that takes them.
 */
#include "PageTools.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "CopyPicture.h"
#include "Diagram.h"

QString StartCaption() {
  return QCoreApplication::translate("PageTools", "&Start");
}

QString StopCaption() {
  return QCoreApplication::translate("PageTools", "&Stop");
}

QFrame* MakeToolPanel(const char* name, QWidget* page) {
  auto* panel = new QFrame(page);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::NoFrame);
  panel->setFixedHeight(ToolPanelHeight);
  return panel;
}

// The button covers x 4 to 76 and the copy button begins at 80, so 3 pixels stay free between
// them. Upright, 4 + 25 + 4 fills the panel's height of 33.
QPushButton* MakeStartStopButton(const char* name, const QString& hint, QFrame* panel) {
  auto* button = new QPushButton(StartCaption(), panel);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(4, 4, 73, 25);
  button->setToolTip(hint);
  button->setDefault(true);
  return button;
}

QToolButton* MakeCopyButton(const char* name, QFrame* panel) {
  auto* button = new QToolButton(panel);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(80, 4, 25, 25);
  button->setAutoRaise(true);  // flat until the pointer is over it
  // A click leaves the keyboard focus where it was, and Tab passes the button by.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIcon(CopyIcon());
  button->setToolTip(QCoreApplication::translate("PageTools", "Kopieren als Text"));
  button->setAccessibleName(button->toolTip());  // a picture alone names nothing
  return button;
}

TDiagram* MakeRecordingDiagram(const char* name, QWidget* page) {
  auto* diagram = new TDiagram(page);
  diagram->setObjectName(QString::fromLatin1(name));
  diagram->setColor(0x004000);
  diagram->setColorGrid(clGray);
  diagram->setColorText(clSilver);
  diagram->setSample(false);
  diagram->setCaption(QCoreApplication::translate("PageTools", "Titel"));
  diagram->setYmax(4);
  return diagram;
}

void LayOutRecordingPage(QWidget* page, QFrame* panel, TDiagram* diagram) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  // Stretch 1 against the panel's 0: the diagram takes all height beyond the panel's fixed one.
  layout->addWidget(diagram, 1);
}

void CopyText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}
