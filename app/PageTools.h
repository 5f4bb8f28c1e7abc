#pragma once
// What the time and XY pages share: the tool row along the top with the Start/Stop button and the
// copy button, the recording diagram below it, and the clipboard.

#include <QString>

class QFrame;
class QPushButton;
class QToolButton;
class QWidget;
class TDiagram;

// The Start/Stop button's captions: it shows the recording's state, never keeps it.
QString StartCaption();
QString StopCaption();

constexpr int ToolPanelHeight = 33;

// A panel of ToolPanelHeight without a bevel, for the top of a page.
QFrame* MakeToolPanel(const char* name, QWidget* page);

// The Start/Stop button at 4,4 of the panel. It is the page's default button: the window hands it
// Enter while the page is shown (MainWindow.h says when).
QPushButton* MakeStartStopButton(const char* name, const QString& hint, QFrame* panel);

// The flat copy button at 80,4 of the panel, with the copy picture and hint "Kopieren als Text".
QToolButton* MakeCopyButton(const char* name, QFrame* panel);

// A recording diagram with the settings both pages give it: dark green ground, grey grid, silver
// text, no sample marks, caption "Titel", Y axis up to 4 V. Each writes its own axes and pens.
TDiagram* MakeRecordingDiagram(const char* name, QWidget* page);

// The panel along the top of the page and the diagram filling the rest of it.
void LayOutRecordingPage(QWidget* page, QFrame* panel, TDiagram* diagram);

// Puts text on the clipboard as plain text.
void CopyText(const QString& text);
