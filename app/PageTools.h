#pragma once
// The tool row that the time and XY pages share: a panel along the top with the Start/Stop button
// and the copy button.

#include <QString>

class QFrame;
class QPushButton;
class QToolButton;
class QWidget;

// The Start/Stop button's caption is the page's recording state.
inline const QString StartCaption = QStringLiteral("&Start");
inline const QString StopCaption = QStringLiteral("&Stop");

constexpr int ToolPanelHeight = 33;

// A panel of ToolPanelHeight without a bevel, for the top of a page.
QFrame* MakeToolPanel(const char* name, QWidget* page);

// The Start/Stop button at 4,4 of the panel: the page's default button, so Enter anywhere on the
// page clicks it.
QPushButton* MakeStartStopButton(const char* name, const QString& hint, QFrame* panel, QWidget* page);

// The flat copy button at 80,4 of the panel, with the copy picture and hint "Kopieren als Text".
QToolButton* MakeCopyButton(const char* name, QFrame* panel);
