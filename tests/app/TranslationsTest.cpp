// The window's texts and Qt's own in the language the session chooses, as the program sets it up: a
// session whose settings SESSION_LANG gives (German, de_DE.UTF-8, or none at all, C), with
// SESSION_OPTION as --language when it is not empty. The process locale follows the session's
// settings whatever the language: its numbers keep the session's decimal separator.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "../acquisition/TempDirectory.h"
#include "AnalogMeter.h"
#include "CommandLine.h"
#include "DeviceMessageBox.h"
#include "Diagram.h"
#include "FileErrorText.h"
#include "FilePage.h"
#include "FirmwareSearch.h"
#include "MainWindowFixture.h"
#include "OverviewPage.h"
#include "PageTools.h"
#include "QtPrinters.h"
#include "RecordingProgress.h"
#include "RecordingSavers.h"
#include "SessionDecimalPoint.h"
#include "SessionMain.h"
#include "TimePage.h"
#include "Translations.h"
#include "UserDialogs.h"
#include "WriteAlong.h"
#include "XyPage.h"

namespace {

// Shared by all tests here: main hands it to RunInSession, and the tests read the language and the
// result of installing the translations from it. Its fields are read inside test bodies and
// helpers, not while globals are being initialized.
Session session;

// Tells the locale settings, not the window's language. The prefix decides, so "de_DE.UTF-8" gives
// true and "C" gives false. With an option that chooses English under German settings this stays
// true, and numbers keep the comma while texts turn English.
const bool kGermanSettings = QByteArray(SESSION_LANG).startsWith("de");

// The German text, or the English one in an English session.
QString Expected(const char* german, const char* english) {
  // The choice goes by the session's language rather than by kGermanSettings, because the option
  // can override the settings. The literals hold umlauts, "…" and "·", hence the conversion from
  // UTF-8.
  return QString::fromUtf8(session.language == UiLanguage::German ? german : english);
}

TEST(Translations, InstalledWhateverTheSessionsSettings) {
  // A failure here explains failures further down: without Qt's own translations, its key names
  // and dialog buttons stay English in a German session.
  EXPECT_TRUE(session.translationsInstalled) << "qt6-translations-l10n is not installed (./test installs it)";
  // The first character of the option is enough: 'e' expects English, and anything else expects
  // German, even when the settings are C.
  EXPECT_EQ(session.language, *SESSION_OPTION == 'e' ? UiLanguage::English : UiLanguage::German);
  // The process locale is the session's: its numbers have the session's decimal separator.
  EXPECT_EQ(SessionDecimalPoint(), kGermanSettings ? "," : ".");
}

TEST(Translations, KeyNamesInTheRecordingMenus) {
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  for (const RecordingSaver* saver : {form.Saving->Time.get(), form.Saving->Xy.get()}) {
    // NativeText is the form that goes through Qt's translations. PortableText would read "Ctrl+C"
    // in both languages and prove nothing.
    EXPECT_EQ(saver->CopyAction->shortcut().toString(QKeySequence::NativeText), Expected("Strg+C", "Ctrl+C"));
    EXPECT_EQ(saver->SaveAction->shortcut().toString(QKeySequence::NativeText), Expected("Strg+S", "Ctrl+S"));
  }
  // Built directly rather than read from a menu, so that the translated name of the Shift key is
  // checked as well.
  EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(QKeySequence::NativeText),
            Expected("Umschalt+F10", "Shift+F10"));
}

TEST(Translations, MessageBoxButtons) {
  // QMessageBox has a details button only when it holds detailed text, so this box is made with
  // some.
  const auto box = MakeDeviceMessageBox("Max186_a.bin nicht gefunden", "Gesucht in:\n  /tmp/Max186_a.bin");
  box->show();
  QStringList buttons;
  for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) buttons << button->text();
  // The test asks whether the caption is among the buttons, so their order and further buttons do
  // not matter.
  EXPECT_TRUE(buttons.contains(Expected("Details einblenden...", "Show Details...")))
      << buttons.join('|').toStdString();
  EXPECT_TRUE(buttons.contains("OK")) << buttons.join('|').toStdString();
}

// The dialog that asks where to save, and its question before it replaces a file.
TEST(Translations, FileDialogAndItsOverwriteQuestion) {
  TempDirectory files;
  // The file has to exist before the dialog is accepted, or no overwrite question would appear.
  // Its content is compared at the end to show that it was left alone.
  WriteAll(files / "a.csv", "kept\n");
  QStringList dialogTexts;
  QString question;
  QStringList questionButtons;
  // Runs inside the dialog's own modal loop, and then inside the question's.
  QTimer::singleShot(0, [&] {
    // The timer is started before AskSaveFile blocks, so it fires once the dialog's loop runs, and
    // the active modal widget is then the dialog.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // These are the object names inside Qt's own file dialog. A label that is not found adds
    // nothing to the list, and the comparison with the expected texts then fails.
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      if (const auto* label = dialog->findChild<QLabel*>(name)) dialogTexts << label->text();
    if (const auto* buttons = dialog->findChild<QDialogButtonBox*>())
      for (const QAbstractButton* button : buttons->buttons()) dialogTexts << button->text();
    // Has to be queued before accept() below: that call opens the question in a nested loop and
    // returns only when the question has been answered.
    QTimer::singleShot(0, [&, dialog] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      question = box->text();
      for (const QAbstractButton* button : box->buttons()) questionButtons << button->text();
      // Answering No closes the question but leaves the file dialog open, so it still has to be
      // dismissed.
      box->button(QMessageBox::No)->click();
      // Queued instead of called, so that the question's loop can end first. The dialog is the
      // timer's context object, which drops the call if the dialog is gone by then.
      QTimer::singleShot(0, dialog, &QFileDialog::reject);
    });
    // QFileDialog declares accept() protected, while QDialog has it public. The call is virtual,
    // so the file dialog's own version runs, with its check for an existing file.
    static_cast<QDialog*>(dialog)->accept();  // the name proposed is taken: a file that is there
  });
  const QString path = QString::fromStdString((files / "a.csv").string());
  // Blocks until the dialog is rejected from the timer, so the captured texts are complete when it
  // returns.
  const SaveAnswer answer = UserDialogs::Standard().AskSaveFile(
      nullptr, {QStringLiteral("Speichern unter"), path, {QStringLiteral("CSV (*.csv)")}, true});
  EXPECT_TRUE(answer.path.isEmpty());
  if (session.language == UiLanguage::German) {
    // The order is that of collection: the three labels, then the buttons. text() returns the raw
    // caption, so the '&' marks are part of what is compared.
    EXPECT_EQ(dialogTexts,
              QStringList({"Suchen in:", "Datei&name:", "Dateien des Typs:", "S&peichern", "Abbrechen"}));
    EXPECT_EQ(
        question,
        QString::fromUtf8("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?").arg("a.csv"));
    EXPECT_EQ(questionButtons, QStringList({"&Ja", "&Nein"}));
  } else {
    EXPECT_EQ(dialogTexts, QStringList({"Look in:", "File &name:", "Files of type:", "&Save", "Cancel"}));
    EXPECT_EQ(question, QString("%1 already exists.\nDo you want to replace it?").arg("a.csv"));
    EXPECT_EQ(questionButtons, QStringList({"&Yes", "&No"}));
  }
  EXPECT_EQ(ReadAll(files / "a.csv"), "kept\n");
}

// What a text of the window is read from, on a window that has just been made.
using TextOf = std::function<QString(MainWindow&)>;

// Reads through Qt's property system, so callers need not know the widget's class. A null object
// or an unknown property gives an empty string: a renamed widget then shows up as a failed
// comparison with its case's name, not as a crash.
QString Property(const QObject* object, const char* name) {
  return object ? object->property(name).toString() : QString();
}

// Each row names a text, says how to read it and gives it in both languages; a new text needs just
// a new row. The readers take the window as a parameter because the table is built before the
// window exists. Rows that ignore the parameter call free functions. The last duration is read at
// index 22, so an entry inserted before it shifts that row, and the leading spaces of the first
// duration belong to the expected text.
TEST(Translations, EachPagesTexts) {
  struct {
    const char* what;
    TextOf text;
    const char *german, *english;
  } cases[] = {
      {"tab 1", [](MainWindow& w) { return w.Pages->tabText(0); }, "&Übersicht", "&Overview"},
      {"tab 2", [](MainWindow& w) { return w.Pages->tabText(1); }, "&Zeit-Diagramm", "&Time Diagram"},
      {"tab 3", [](MainWindow& w) { return w.Pages->tabText(2); }, "&XY-Diagramm", "&XY Diagram"},
      {"tab 4", [](MainWindow& w) { return w.Pages->tabText(3); }, "&Datei", "&File"},
      // The file page.
      {"openButton", [](MainWindow& w) { return Property(Child(w.FileTab, "openButton"), "text"); },
       "Ö&ffnen …", "O&pen …"},
      {"fileLabel", [](MainWindow& w) { return Property(Child(w.FileTab, "fileLabel"), "text"); },
       "Keine Datei geöffnet", "No file open"},
      // The overview.
      {"title", [](MainWindow& w) { return Property(Child(w.OverviewTab, "title"), "text"); },
       "Morlu8/12 USB", "Morlu8/12 USB"},
      {"versionLabel", [](MainWindow& w) { return Property(Child(w.OverviewTab, "versionLabel"), "text"); },
       "Version 1.1", "Version 1.1"},
      {"inputsBox", [](MainWindow& w) { return Property(Child(w.OverviewTab, "inputsBox"), "title"); },
       "Eingänge", "Inputs"},
      {"meter3", [](MainWindow& w) { return Child<AnalogMeter>(w.OverviewTab, "meter3")->Caption(); },
       "CH3 in Volt", "CH3 in volts"},
      {"bar8", [](MainWindow& w) { return Property(Child(w.OverviewTab, "bar8"), "accessibleName"); }, "CH8",
       "CH8"},
      // The time page.
      {"time startStopButton",
       [](MainWindow& w) { return Property(Child(w.TimeTab, "startStopButton"), "text"); }, "&Start",
       "&Start"},
      {"time startStopButton hint",
       [](MainWindow& w) { return Property(Child(w.TimeTab, "startStopButton"), "toolTip"); },
       "Start/Stop der Messung", "Start/stop the recording"},
      {"time copyButton",
       [](MainWindow& w) { return Property(Child(w.TimeTab, "copyButton"), "accessibleName"); },
       "Kopieren als Text", "Copy as Text"},
      {"durationList",
       [](MainWindow& w) { return Property(Child(w.TimeTab, "durationList"), "currentText"); }, "10 Sekunden",
       "10 seconds"},
      {"durationList first",
       [](MainWindow& w) { return Child<QComboBox>(w.TimeTab, "durationList")->itemText(0); }, "  1 Sekunde",
       "  1 second"},
      {"durationList last",
       [](MainWindow& w) { return Child<QComboBox>(w.TimeTab, "durationList")->itemText(22); }, "24 Stunden",
       "24 hours"},
      {"durationList hint",
       [](MainWindow& w) { return Property(Child(w.TimeTab, "durationList"), "toolTip"); }, "Messdauer",
       "Recording duration"},
      {"channelBox5", [](MainWindow& w) { return Property(Child(w.TimeTab, "channelBox5"), "text"); }, "Ch&5",
       "Ch&5"},
      {"timeDiagram caption", [](MainWindow& w) { return w.TimeTab->Diagram()->Caption(); }, "Titel",
       "Title"},
      {"time menu copy", [](MainWindow& w) { return w.Saving->Time->CopyAction->text(); },
       "Kopieren als Text", "Copy as Text"},
      {"time menu save", [](MainWindow& w) { return w.Saving->Time->SaveAction->text(); },
       "Speichern unter …", "Save As …"},
      {"time menu picture", [](MainWindow& w) { return w.Saving->Time->PictureAction->text(); },
       "Bild speichern …", "Save Picture …"},
      {"time menu write along", [](MainWindow& w) { return w.Saving->TimeWriteAlong->Action->text(); },
       "In Datei mitschreiben …", "Log to File …"},
      // The XY page.
      {"xy startStopButton hint",
       [](MainWindow& w) { return Property(Child(w.XyTab, "startStopButton"), "toolTip"); },
       "Stat/Stop einer Messung", "Start/stop a recording"},
      {"xLabel", [](MainWindow& w) { return Property(Child(w.XyTab, "xLabel"), "text"); }, "X:", "X:"},
      {"xChannelSlider", [](MainWindow& w) { return Property(Child(w.XyTab, "xChannelSlider"), "toolTip"); },
       "Kanal der X-Achse", "Channel of the X axis"},
      {"yChannelSlider", [](MainWindow& w) { return Property(Child(w.XyTab, "yChannelSlider"), "toolTip"); },
       "Kanal der Y-Achse", "Channel of the Y axis"},
      {"paceLabel", [](MainWindow& w) { return Property(Child(w.XyTab, "paceLabel"), "text"); },
       "Speed:", "Speed:"},
      {"paceSlider", [](MainWindow& w) { return Property(Child(w.XyTab, "paceSlider"), "toolTip"); },
       "Meßfolge: Langsam-Schnell", "Reading pace: slow-fast"},
      {"pointGauge", [](MainWindow& w) { return Property(Child(w.XyTab, "pointGauge"), "accessibleName"); },
       "Meßpunktspeicher", "Point memory"},
      {"xy menu save", [](MainWindow& w) { return w.Saving->Xy->SaveAction->text(); }, "Speichern unter …",
       "Save As …"},
      // Dialogs and the status line.
      {"close question", [](MainWindow&) { return DiscardQuestion(); }, "Aufzeichnung verwerfen?",
       "Discard the recording?"},
      {"close question's buttons",
       [](MainWindow&) { return SaveCaption() + '|' + DiscardCaption() + '|' + CancelCaption(); },
       "Speichern …|Verwerfen|Abbrechen", "Save …|Discard|Cancel"},
      {"file types",
       [](MainWindow&) {
         // Joined into one string so that a whole list fits the table's single text per row; a
         // type that is missing or out of order still makes it differ.
         return QStringList{CsvFilter(), GermanCsvFilter(), TextFilter()}.join('|');
       },
       "CSV (*.csv)|CSV (Semikolon, Dezimalkomma) (*.csv)|Text (Tabulator) (*.txt)",
       "CSV (*.csv)|CSV (semicolon, decimal comma) (*.csv)|Text (tab-separated) (*.txt)"},
      {"progress", [](MainWindow&) { return TimeProgressText(500, 10000, 0, 500, 1000); },
       "Zeit 0:00:00 von 0:00:10 · 0 von 500 · erster Messwert in 0:00:01",
       "Time 0:00:00 of 0:00:10 · 0 of 500 · first reading in 0:00:01"},
      // What code without Qt says.
      {"firmware message",
       [](MainWindow&) {
         // The path names a file that is not there, so the load fails and yields both the message
         // and the places searched.
         const FirmwareLoad load = LoadFirstFirmwareFile({"/nowhere/Max186_a.bin"}, 32768);
         // The place with the system's separators (Windows' backslashes), which are no text to translate.
         return QDir::fromNativeSeparators(QString::fromStdString(load.message + '|' + load.detail));
       },
       "Max186_a.bin nicht gefunden|Gesucht in:\n  /nowhere/Max186_a.bin",
       "Max186_a.bin not found|Searched in:\n  /nowhere/Max186_a.bin"},
      {"file error",
       [](MainWindow&) { return QString::fromStdString(FileErrorText(ENOSPC, FileAccess::Write)); },
       "der Datenträger ist voll", "the disk is full"},
  };
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  // One window serves all rows. No row changes it, so the order of the rows does not matter, and
  // the captions are those of a window in its first state, such as "&Start" and "No file open".
  for (const auto& c : cases) EXPECT_EQ(c.text(form), Expected(c.german, c.english)) << c.what;
}

// The letter after a single '&', lower case; nothing when the text has none.
std::optional<QChar> Mnemonic(const QString& text) {
  // Stopping one short of the end keeps text[i + 1] in range, so a trailing '&' counts as no
  // mnemonic, and an empty text never enters the loop. "Datei&name:" gives 'n'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // Lower case makes "&Start" and "&stop" count as the same key, as they are for Alt.
    if (text[i + 1] != '&') return text[i + 1].toLower();
    // Together with the loop's own step this passes both characters of the pair. Without it,
    // "A&&B" would take the second '&' as a mark and return 'b'.
    ++i;  // "&&" is a plain '&'
  }
  return std::nullopt;
}

// Every page shows the tab row and its own controls; Alt with a letter must reach one of them only.
TEST(Translations, MnemonicsUniquePerPage) {
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  // Children of a window that is not shown report isVisible() as false, and the checks below would
  // then skip all buttons and labels.
  form.show();
  for (int index = 0; index < form.Pages->count(); ++index) {
    form.Pages->setCurrentIndex(index);
    // Starts empty for each page: two pages may use the same letter, because their controls are
    // not visible together.
    std::map<QChar, QString> owners;
    const auto take = [&](const QString& text) {
      if (const auto letter = Mnemonic(text)) {
        // emplace keeps an entry that is already there, so on a clash owner still refers to the
        // first text with that letter, and the failure message can name both.
        const auto [owner, fresh] = owners.emplace(*letter, text);
        EXPECT_TRUE(fresh) << "page " << index << ": '" << text.toStdString() << "' and '"
                           << owner->second.toStdString() << "'";
      }
    };
    // The captions of all tabs count on every page, since the tab row stays visible whichever page
    // is current.
    for (int tab = 0; tab < form.Pages->count(); ++tab) take(form.Pages->tabText(tab));
    // QAbstractButton covers check boxes too, so the '5' of "Ch&5" is among the letters compared.
    for (const QAbstractButton* button : form.Pages->currentWidget()->findChildren<QAbstractButton*>())
      if (button->isVisible()) take(button->text());
    // A label's '&' is a shortcut only when the label has a buddy to pass the focus to; other
    // labels take no letter.
    for (const QLabel* label : form.Pages->currentWidget()->findChildren<QLabel*>())
      if (label->isVisible() && label->buddy()) take(label->text());
  }
  // The loop above sees the button with one of its two captions. Equal letters carry the result
  // over to the other caption.
  EXPECT_EQ(Mnemonic(StartCaption()), Mnemonic(StopCaption()));  // the same button
}

// How wide a control's text is drawn, and how much of the control's width its style gives the text;
// nothing for a control without a text.
struct TextFit {
  // Both are widths in pixels; the text fits when needed is no larger than room.
  int needed = 0, room = 0;
};

// The widget's class decides how the room is measured, since frames, arrows and check marks take
// different shares of the width. Plain containers give nothing, which lets the caller use this as
// its filter for controls with text.
std::optional<TextFit> FitOf(const QWidget& widget) {
  const QFontMetrics metrics(widget.font());
  const auto width = [&](const QString& text) {
    // The mark is not drawn as a character, so it must not add to the width. remove() changes its
    // string, hence the copy.
    return metrics.horizontalAdvance(QString(text).remove('&'));
  };
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty()) return std::nullopt;
    return TextFit{width(label->text()), label->contentsRect().width()};
  }
  // Here whole widths are compared: the minimum size hint takes in the title along with the layout
  // inside the box, so the answer covers the contents too.
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
    return TextFit{box->minimumSizeHint().width(), box->width()};
  if (const auto* list = qobject_cast<const QComboBox*>(&widget)) {
    // The style computes the text field from this option alone, so it needs the list's rectangle
    // and state, and whether the list is editable, because that can change the field.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    TextFit fit{0, list->style()
                       ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
                       .width()};
    // The widest entry counts, not the current one, as the user may choose any of them. An empty
    // list needs 0 and fits.
    for (int row = 0; row < list->count(); ++row)
      fit.needed = std::max(fit.needed, width(list->itemText(row)));
    return fit;
  }
  const auto* button = qobject_cast<const QAbstractButton*>(&widget);
  if (!button || button->text().isEmpty()) return std::nullopt;
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  // A check box's contents leave out the indicator beside the text. Other buttons are measured as
  // push buttons, whose contents lie inside the frame.
  const QStyle::SubElement contents =
      qobject_cast<const QCheckBox*>(button) ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents;
  return TextFit{width(button->text()), button->style()->subElementRect(contents, &option, button).width()};
}

// At the designed size every caption has the room its text needs: none is cut, none runs into its
// neighbour.
TEST(Translations, NoTextCutAtTheDesignedSize) {
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  // Showing the window without resizing it first gives the designed size and lets the layouts
  // place the children, so the geometries below are real ones.
  form.show();
  for (int index = 0; index < form.Pages->count(); ++index) {
    form.Pages->setCurrentIndex(index);
    // Gathered before any check, because each text is compared with the others on its page. Only
    // widgets for which FitOf gave a value get in, which is what allows the dereference in the
    // next loop.
    QList<const QWidget*> texts;
    for (const QWidget* widget : form.Pages->currentWidget()->findChildren<QWidget*>())
      if (widget->isVisible() && FitOf(*widget)) texts << widget;
    for (const QWidget* widget : texts) {
      const std::string what = widget->objectName().toStdString() + " on page " + std::to_string(index);
      const TextFit fit = *FitOf(*widget);
      EXPECT_LE(fit.needed, fit.room) << what;
      // Labels are checked for height as well: one line of their font has to fit.
      if (qobject_cast<const QLabel*>(widget)) {
        EXPECT_LE(QFontMetrics(widget->font()).height(), widget->height()) << what;
      }
      for (const QWidget* other : texts) {
        // geometry() is relative to the parent, so only siblings can be compared. Touching is no
        // overlap: a widget at x 0 with width 10 covers 0 to 9, and a neighbour may start at 10.
        if (other == widget || other->parentWidget() != widget->parentWidget()) continue;
        EXPECT_FALSE(widget->geometry().intersects(other->geometry()))
            << what << " overlaps " << other->objectName().toStdString();
      }
    }
    // The tabs stand in a row, so the right edge of the last one shows whether all of them fit
    // into the bar.
    const QTabBar* tabs = form.Pages->tabBar();
    EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), tabs->width()) << "the tab row";
  }
}

}  // namespace

// A main of its own instead of the one GoogleTest supplies, because the language and locale belong
// to the whole process. The result of RunInSession becomes the exit status.
int main(int argc, char** argv) {
  return RunInSession(argc, argv, SESSION_LANG, SESSION_OPTION, session);
}
