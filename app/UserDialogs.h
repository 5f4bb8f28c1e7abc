#pragma once
// What the window asks and tells when keeping a recording: where to save and whether to discard
// (modal questions), what went wrong (a warning that is not modal). Each is a replaceable function,
// so that tests answer them without a modal loop; Standard() gives the window system's dialogs.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct SaveQuestion {
  QString caption;        // the dialog's title
  QString proposedPath;   // folder and file name offered
  QStringList filters;    // "CSV (*.csv)" …, the first one chosen at first
  bool confirmOverwrite;  // false where an existing file is appended to, not replaced
};

struct SaveAnswer {
  QString path;    // empty: the user cancelled
  int filter = 0;  // index into the question's filters
};

struct UserDialogs {
  std::function<SaveAnswer(QWidget* parent, const SaveQuestion& question)> AskSaveFile;
  // A warning with an OK button; it returns at once and the warning stays until it is closed.
  std::function<void(QWidget* parent, const QString& text)> Warn;
  // "Aufzeichnung verwerfen?" with "Verwerfen" and "Abbrechen"; true: discard.
  std::function<bool(QWidget* parent)> ConfirmDiscard;
  // Which existing file to open; empty: the user cancelled.
  std::function<QString(QWidget* parent, const QString& caption, const QStringList& filters)> AskOpenFile;

  static UserDialogs Standard();
};

// The close question and the captions of its buttons.
QString DiscardCaption();
QString CancelCaption();
QString DiscardQuestion();
