#include "UserDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

QString DiscardCaption() {
  return QCoreApplication::translate("UserDialogs", "Verwerfen");
}

QString CancelCaption() {
  return QCoreApplication::translate("UserDialogs", "Abbrechen");
}

QString DiscardQuestion() {
  return QCoreApplication::translate("UserDialogs", "Aufzeichnung verwerfen?");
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
  const auto suffixOf = [](const QString& filter) {
    const qsizetype star = filter.indexOf(QLatin1String("*."));
    return star < 0 ? QString() : filter.mid(star + 2).section(QLatin1Char(')'), 0, 0);
  };
  dialog.setDefaultSuffix(suffixOf(question.filters.value(0)));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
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

bool StandardConfirmDiscard(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, Title(parent), DiscardQuestion(), QMessageBox::NoButton, parent);
  QPushButton* discard = box.addButton(DiscardCaption(), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(CancelCaption(), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);  // Enter keeps the recording
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == discard;
}

QString StandardAskOpenFile(QWidget* parent, const QString& caption, const QStringList& filters) {
  return QFileDialog::getOpenFileName(parent, caption, QString(), filters.join(QStringLiteral(";;")));
}

}  // namespace

UserDialogs UserDialogs::Standard() {
  return {StandardAskSaveFile, StandardWarn, StandardConfirmDiscard, StandardAskOpenFile};
}
