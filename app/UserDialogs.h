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

// The answer to the close question.
enum class CloseAnswer { Discard, Save, Cancel };

struct UserDialogs {
  std::function<SaveAnswer(QWidget* parent, const SaveQuestion& question)> AskSaveFile;
  // A warning with an OK button; it returns at once and the warning stays until it is closed.
  std::function<void(QWidget* parent, const QString& text)> Warn;
  // "Aufzeichnung verwerfen?" with "Speichern …", "Verwerfen" and "Abbrechen".
  std::function<CloseAnswer(QWidget* parent)> AskBeforeClosing;
  // Which existing file to open; empty: the user cancelled.
  std::function<QString(QWidget* parent, const QString& caption, const QStringList& filters)> AskOpenFile;
  // A question with `accept` and "Abbrechen", the latter chosen by Enter; true: go on.
  std::function<bool(QWidget* parent, const QString& text, const QString& accept)> Confirm;

  static UserDialogs Standard();
};

// The extensions a file type offers, lower case: "Bilder (*.png *.JPG)" → png, jpg.
QStringList FilterSuffixes(const QString& filter);
// The type the name's extension asks for: the chosen one when its extension is not of another type
// offered, else the first type that offers it. "x.sr" with CSV chosen is a sigrok session.
int FilterOfName(const QStringList& filters, int chosen, const QString& name);

// The close question and the captions of its buttons.
QString SaveCaption();
QString DiscardCaption();
QString CancelCaption();
QString DiscardQuestion();
