#include "UserDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

QString SaveCaption() {
  return QCoreApplication::translate("UserDialogs", "Speichern …");
}

QString DiscardCaption() {
  return QCoreApplication::translate("UserDialogs", "Verwerfen");
}

QString CancelCaption() {
  return QCoreApplication::translate("UserDialogs", "Abbrechen");
}

QString DiscardQuestion() {
  return QCoreApplication::translate("UserDialogs", "Aufzeichnung verwerfen?");
}

QStringList FilterSuffixes(const QString& filter) {
  QStringList suffixes;
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open) return suffixes;
  for (const QString& pattern :
       filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2) suffixes << pattern.mid(2).toLower();
  return suffixes;
}

int FilterOfName(const QStringList& filters, int chosen, const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix.isEmpty() || FilterSuffixes(filters.value(chosen)).contains(suffix)) return chosen;
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (FilterSuffixes(filters[i]).contains(suffix)) return static_cast<int>(i);
  return chosen;
}

namespace {

// Message boxes carry the program's title, as the window system's standard dialogs do.
QString Title(QWidget* parent) {
  return parent ? parent->window()->windowTitle() : QApplication::applicationDisplayName();
}

SaveAnswer StandardAskSaveFile(QWidget* parent, const SaveQuestion& question) {
  QFileDialog dialog(parent, question.caption);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(question.filters);
  dialog.selectFile(question.proposedPath);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.confirmOverwrite);
  // The suffix of the chosen type is added to a name typed without one.
  const auto suffixOf = [](const QString& filter) { return FilterSuffixes(filter).value(0); };
  dialog.setDefaultSuffix(suffixOf(question.filters.value(0)));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
  // Qt's own dialog, where no native one stands in: its name field has the focus each time it
  // opens, with the proposed name selected, so that what is typed replaces the name; and a typed
  // extension of an offered type chooses that type in the list, as choosing a type changes the
  // name's extension.
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    QTimer::singleShot(0, name, [name] {
      name->setFocus(Qt::OtherFocusReason);
      name->selectAll();
    });
    QObject::connect(
        name, &QLineEdit::textEdited, &dialog, [&dialog, &question, name, suffixOf](const QString& text) {
          const int shown = static_cast<int>(question.filters.indexOf(dialog.selectedNameFilter()));
          const int wanted = FilterOfName(question.filters, shown, text);
          if (wanted == shown) return;
          const int cursor = name->cursorPosition();
          dialog.selectNameFilter(question.filters[wanted]);
          dialog.setDefaultSuffix(suffixOf(question.filters[wanted]));
          name->setCursorPosition(cursor);
        });
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return {dialog.selectedFiles().constFirst(),
          std::max<int>(0, static_cast<int>(question.filters.indexOf(dialog.selectedNameFilter())))};
}

// Not modal, and back at once: a warning may come from within a recording's tick, which must return
// for the recording to go on while the message is read.
void StandardWarn(QWidget* parent, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, Title(parent), text, QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("Warning"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

CloseAnswer StandardAskBeforeClosing(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, Title(parent), DiscardQuestion(), QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("CloseQuestion"));
  QPushButton* save = box.addButton(SaveCaption(), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(DiscardCaption(), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(CancelCaption(), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);  // Enter keeps the recording
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save      ? CloseAnswer::Save
         : box.clickedButton() == discard ? CloseAnswer::Discard
                                          : CloseAnswer::Cancel;
}

bool StandardConfirm(QWidget* parent, const QString& text, const QString& accept) {
  QMessageBox box(QMessageBox::Question, Title(parent), text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(CancelCaption(), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == yes;
}

QString StandardAskOpenFile(QWidget* parent, const QString& caption, const QStringList& filters) {
  return QFileDialog::getOpenFileName(parent, caption, QString(), filters.join(QStringLiteral(";;")));
}

}  // namespace

UserDialogs UserDialogs::Standard() {
  return {StandardAskSaveFile, StandardWarn, StandardAskBeforeClosing, StandardAskOpenFile, StandardConfirm};
}
