// Qt's own texts in German, as the program installs them, in a session whose settings SESSION_LANG
// gives: German (de_DE.UTF-8) or none at all (C). The process locale follows the session; the texts
// do not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <clocale>
#include <cstdlib>

#include "../acquisition/TempDirectory.h"
#include "DeviceMessageBox.h"
#include "MainWindowFixture.h"
#include "QtGermanTexts.h"
#include "QtPrinters.h"
#include "RecordingKeepers.h"
#include "UserDialogs.h"

namespace {

bool installed = false;

const bool kGermanSession = QByteArray(SESSION_LANG).startsWith("de");

TEST(QtGermanTexts, InstalledWhateverTheSessionsSettings) {
  EXPECT_TRUE(installed) << "qt6-translations-l10n is not installed (./test installs it)";
  // The process locale is the session's: its numbers have the session's decimal separator.
  EXPECT_STREQ(std::localeconv()->decimal_point, kGermanSession ? "," : ".");
}

TEST(QtGermanTexts, KeyNamesInTheRecordingMenus) {
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  for (const RecordingKeeper* keeper : {form.Keeping->Time.get(), form.Keeping->Xy.get()}) {
    EXPECT_EQ(keeper->CopyAction->shortcut().toString(QKeySequence::NativeText), "Strg+C");
    EXPECT_EQ(keeper->SaveAction->shortcut().toString(QKeySequence::NativeText), "Strg+S");
  }
  EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(QKeySequence::NativeText), "Umschalt+F10");
}

TEST(QtGermanTexts, MessageBoxButtons) {
  const auto box = MakeDeviceMessageBox("Max186_a.bin nicht gefunden", "Gesucht in:\n  /tmp/Max186_a.bin");
  box->show();
  QStringList buttons;
  for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) buttons << button->text();
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("Details einblenden...")))
      << buttons.join('|').toStdString();
  EXPECT_TRUE(buttons.contains("OK")) << buttons.join('|').toStdString();
}

// The dialog that asks where to save, and its question before it replaces a file.
TEST(QtGermanTexts, FileDialogAndItsOverwriteQuestion) {
  TempDirectory files;
  WriteAll(files / "a.csv", "kept\n");
  QStringList dialogTexts;
  QString question;
  QStringList questionButtons;
  // Runs inside the dialog's own modal loop, and then inside the question's.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      if (const auto* label = dialog->findChild<QLabel*>(name)) dialogTexts << label->text();
    if (const auto* buttons = dialog->findChild<QDialogButtonBox*>())
      for (const QAbstractButton* button : buttons->buttons()) dialogTexts << button->text();
    QTimer::singleShot(0, [&, dialog] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      question = box->text();
      for (const QAbstractButton* button : box->buttons()) questionButtons << button->text();
      box->button(QMessageBox::No)->click();
      QTimer::singleShot(0, dialog, &QFileDialog::reject);
    });
    static_cast<QDialog*>(dialog)->accept();  // the name proposed is taken: a file that is there
  });
  const QString path = QString::fromStdString((files / "a.csv").string());
  const SaveAnswer answer = UserDialogs::Standard().AskSaveFile(
      nullptr, {QStringLiteral("Speichern unter"), path, {QStringLiteral("CSV (*.csv)")}, true});
  EXPECT_TRUE(answer.path.isEmpty());
  EXPECT_EQ(dialogTexts,
            QStringList({"Suchen in:", "Datei&name:", "Dateien des Typs:", "S&peichern", "Abbrechen"}));
  EXPECT_EQ(
      question,
      QString::fromUtf8("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?").arg("a.csv"));
  EXPECT_EQ(questionButtons, QStringList({"&Ja", "&Nein"}));
  EXPECT_EQ(ReadAll(files / "a.csv"), "kept\n");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Only LANG speaks, as in a desktop session, or in a service's bare C locale.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) unsetenv(name);
  setenv("LANG", SESSION_LANG, 1);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(QApplication::style()->standardPalette());
  installed = InstallQtGermanTexts(app);  // as the program does
  return RUN_ALL_TESTS();
}
