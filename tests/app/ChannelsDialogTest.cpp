// "Kanäle …": opened from the window's keys and the diagrams' menus, with a preview of the live
// reading; bad entries refused by channel and field, OK kept in the settings file, Cancel nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../acquisition/TempDirectory.h"
#include "ChannelTable.h"
#include "ChannelsDialog.h"
#include "MainWindowFixture.h"
#include "RecordingSavers.h"

using ::testing::HasSubstr;

namespace {

class ChannelsDialogTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  // The default locale belongs to the whole process; left German, it would carry over into tests
  // that run later.
  void TearDown() override {
    QLocale::setDefault(savedLocale);
    MainWindowTest::TearDown();
  }

  // The window shown over the simulated box, which it has found.
  void ShowWithTheBox() {
    box->Attach();
    CreateForm();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Readings().CheckPresence();
  }
  ChannelsDialog& Open() {
    form->EditChannels();
    ChannelsDialog* dialog = form->OpenChannelsDialog();
    EXPECT_TRUE(dialog && dialog->isVisible());
    return *dialog;
  }
  static QLineEdit* Edit(ChannelsDialog& dialog, const QString& name) {
    return Child<QLineEdit>(dialog, name.toLatin1().constData());
  }
  static void Type(ChannelsDialog& dialog, const QString& name, const QString& text) {
    Edit(dialog, name)->setText(text);
  }
  static void ChooseTwoPoints(ChannelsDialog& dialog, int channel) {
    Child<QComboBox>(dialog, QStringLiteral("mode%1").arg(channel).toLatin1().constData())
        ->setCurrentIndex(1);
  }
  static void Press(ChannelsDialog& dialog, QDialogButtonBox::StandardButton button) {
    Child<QDialogButtonBox>(dialog, "channelsButtons")->button(button)->click();
  }
  std::string Settings() const { return ReadAll(directory / "MORLU812.INI"); }

  // A default-constructed QLocale copies the current default, and members are built before SetUp
  // runs, so this holds the locale from before the switch to German.
  const QLocale savedLocale;
};

TEST_F(ChannelsDialogTest, OpensFromTheKeysAndBothMenusAndPreviewsTheLiveReading) {
  ShowWithTheBox();
  form->Pages->setCurrentIndex(1);  // the time page: the live view rests
  ASSERT_FALSE(form->Readings().LivePace().Enabled());

  QTest::keyClick(form.get(), Qt::Key_K, Qt::ControlModifier);
  ChannelsDialog* dialog = form->OpenChannelsDialog();
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_TRUE(form->Readings().LivePace().Enabled());         // for the preview
  EXPECT_EQ(Child<QLabel>(*dialog, "preview6")->text(), "");  // no reading yet

  // Channel 6 of the simulated box is a constant 2.500 V.
  Type(*dialog, "name6", "Mitte");
  Type(*dialog, "unit6", "%");
  Type(*dialog, "factor6", "40");
  Type(*dialog, "offset6", "-50");
  form->Readings().ReadLive();
  EXPECT_EQ(Child<QLabel>(*dialog, "preview6")->text(), "2,500 V → 50,00 %");
  EXPECT_EQ(Child<QLabel>(*dialog, "preview8")->text(), "4,095 V");  // no unit: volts
  Type(*dialog, "factor6", "4O");                                    // typed as it goes, the preview follows
  EXPECT_EQ(Child<QLabel>(*dialog, "preview6")->text(), "2,500 V → —");
  ChooseTwoPoints(*dialog, 6);
  for (auto [name, text] :
       {std::pair{"voltsOne6", "0"}, {"valueOne6", "-50"}, {"voltsTwo6", "2.5"}, {"valueTwo6", "0"}})
    Type(*dialog, name, text);
  EXPECT_EQ(Child<QLabel>(*dialog, "preview6")->text(), "2,500 V → 0,00 %");

  Press(*dialog, QDialogButtonBox::Cancel);
  EXPECT_EQ(form->OpenChannelsDialog(), nullptr);
  EXPECT_FALSE(form->Readings().LivePace().Enabled());  // back to the page's rule

  // The same entry in both diagrams' menus; a second call brings the open dialog up again.
  for (RecordingSaver* saver : {form->Saving->Time.get(), form->Saving->Xy.get()}) {
    EXPECT_TRUE(saver->Menu->actions().contains(form->ChannelsAction));
    form->ChannelsAction->trigger();
    ChannelsDialog* opened = form->OpenChannelsDialog();
    ASSERT_TRUE(opened);
    form->ChannelsAction->trigger();
    EXPECT_EQ(form->OpenChannelsDialog(), opened);
    Press(*opened, QDialogButtonBox::Cancel);
  }
  EXPECT_EQ(form->ChannelsAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
}

TEST_F(ChannelsDialogTest, BadEntriesAreRefusedNamingTheChannelAndField) {
  CreateForm();
  struct {
    const char* what;
    bool twoPoints;
    std::vector<std::pair<const char*, QString>> entries;
    const char* field;
    const char* message;
  } cases[] = {
      {"factor 0",
       false,
       {{"unit2", "°C"}, {"factor2", "0"}},
       "factor2",
       "Kanal 2, Faktor: der Faktor darf nicht 0 sein"},
      {"factor 0 written with a comma",
       false,
       {{"factor2", "0,0"}},
       "factor2",
       "Kanal 2, Faktor: der Faktor darf nicht 0"},
      {"text for a factor",
       false,
       {{"factor2", "zwei"}},
       "factor2",
       "Kanal 2, Faktor: „zwei“ ist keine Zahl"},
      {"no factor", false, {{"factor2", ""}}, "factor2", "Kanal 2, Faktor: es fehlt eine Zahl"},
      {"both decimal marks",
       false,
       {{"offset2", "1,5.3"}},
       "offset2",
       "Kanal 2, Offset: „1,5.3“ ist keine Zahl (Dezimalkomma oder Dezimalpunkt, nicht beide)"},
      {"a unit of 200 characters",
       false,
       {{"unit2", QString(200, QLatin1Char('x'))}},
       "unit2",
       "Kanal 2, Einheit: die Einheit darf höchstens 16 Zeichen lang sein, hat aber 200"},
      {"a name too long",
       false,
       {{"name2", QString(25, QLatin1Char('n'))}},
       "name2",
       "Kanal 2, Name: der Name darf höchstens 24 Zeichen lang sein, hat aber 25"},
      {"a semicolon in the name",
       false,
       {{"name2", "Vor;lauf"}},
       "name2",
       "Kanal 2, Name: der Name darf weder Komma"},
      {"two equal voltages",
       true,
       {{"voltsOne2", "1,5"}, {"valueOne2", "0"}, {"voltsTwo2", "1.5"}, {"valueTwo2", "10"}},
       "voltsTwo2",
       "Kanal 2, U₂: U₁ und U₂ sind gleich"},
      {"two equal values",
       true,
       {{"voltsOne2", "1"}, {"valueOne2", "5"}, {"voltsTwo2", "2"}, {"valueTwo2", "5"}},
       "valueTwo2",
       "Kanal 2, Wert₂: die beiden Punkte ergeben eine Gerade, die nicht taugt: der Faktor darf nicht 0"},
      {"text for a point",
       true,
       {{"voltsOne2", "0"}, {"valueOne2", "kalt"}},
       "valueOne2",
       "Kanal 2, Wert₁: „kalt“ ist keine Zahl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChannelsDialog& dialog = Open();
    Type(dialog, "name1", "Vorlauf");  // a sound channel before the bad one is not taken either
    Type(dialog, "unit1", "°C");
    if (c.twoPoints) ChooseTwoPoints(dialog, 2);
    for (const auto& [name, text] : c.entries) Type(dialog, name, text);
    Press(dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_THAT(dialog.MessageText().toStdString(), HasSubstr(c.message));
    EXPECT_EQ(dialog.focusWidget(), Edit(dialog, c.field));
    EXPECT_EQ(form->Channels().Units(), ChannelUnitTable{});
    EXPECT_FALSE(std::filesystem::exists(directory / "MORLU812.INI"));
    Press(dialog, QDialogButtonBox::Cancel);
  }
}

TEST_F(ChannelsDialogTest, OkKeepsTheChannelsInTheSettingsFileAndCancelChangesNothing) {
  WriteSettings("[Morlu812]\nTimer1=100\n");
  CreateForm();
  QSignalSpy changed(&form->Channels(), &ChannelTable::Changed);
  ChannelsDialog& dialog = Open();
  Type(dialog, "name1", " Vorlauf ");
  Type(dialog, "unit1", "°C");
  Type(dialog, "factor1", "100");
  Type(dialog, "offset1", "-0,5");
  // 0.5–4.5 V for 0–10 bar: factor 2.5 and offset -1.25.
  Type(dialog, "unit3", "bar");
  ChooseTwoPoints(dialog, 3);
  for (auto [name, text] :
       {std::pair{"voltsOne3", "0,5"}, {"valueOne3", "0"}, {"voltsTwo3", "4.5"}, {"valueTwo3", "10"}})
    Type(dialog, name, text);
  Press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(form->OpenChannelsDialog(), nullptr);

  ChannelUnitTable expected;
  expected[0] = {QStringLiteral("Vorlauf"), QStringLiteral("°C"), 100, -0.5};
  expected[2] = {QString(), QStringLiteral("bar"), 2.5, -1.25};
  EXPECT_EQ(form->Channels().Units(), expected);
  EXPECT_EQ(changed.count(), 1);
  const std::string saved = Settings();
  EXPECT_TRUE(saved.starts_with("[Morlu812]\nTimer1=100\n")) << saved;
  EXPECT_THAT(saved, HasSubstr("[Kanaele]\nName1=Vorlauf\nUnit1=°C\nFactor1=100\nOffset1=-0.5\n"
                               "Name3=\nUnit3=bar\nFactor3=2.5\nOffset3=-1.25\n"));

  // The next start reads them back; the dialog shows them in the session's decimal style, and a
  // factor and offset switched to two points become the line's points at 0 and 4 V.
  CreateForm();
  EXPECT_EQ(form->Channels().Units(), expected);
  EXPECT_EQ(form->Readings().LivePace().Interval(), 100);
  QSignalSpy unchanged(&form->Channels(), &ChannelTable::Changed);
  ChannelsDialog& again = Open();
  EXPECT_EQ(Edit(again, "name1")->text(), "Vorlauf");
  EXPECT_EQ(Edit(again, "offset1")->text(), "-0,5");
  EXPECT_EQ(Edit(again, "factor3")->text(), "2,5");
  ChooseTwoPoints(again, 3);
  EXPECT_EQ(Edit(again, "voltsOne3")->text(), "0");
  EXPECT_EQ(Edit(again, "valueOne3")->text(), "-1,25");
  EXPECT_EQ(Edit(again, "voltsTwo3")->text(), "4");
  EXPECT_EQ(Edit(again, "valueTwo3")->text(), "8,75");
  Type(again, "name1", "Kessel");
  Press(again, QDialogButtonBox::Cancel);
  EXPECT_EQ(form->Channels().Units(), expected);
  EXPECT_EQ(unchanged.count(), 0);
  EXPECT_EQ(Settings(), saved);
}

// Math channels in the dialog: added, previewed on the live reading as the inputs' entries stand,
// what is wrong shown at once and refused on OK with the field focused at its place; OK keeps them in
// their section of the settings file, and the next start reads them back.
TEST_F(ChannelsDialogTest, MathChannelsArePreviewedRefusedAtTheirPlaceAndKept) {
  WriteSettings("[Morlu812]\nTimer1=100\n");
  ShowWithTheBox();
  ChannelsDialog& dialog = Open();
  Child<QPushButton>(dialog, "addMathChannel")->click();
  Child<QPushButton>(dialog, "addMathChannel")->click();
  // Channel 6 of the simulated box is a constant 2.500 V, channel 8 4.095 V.
  Type(dialog, "name6", "Mitte");
  Type(dialog, "unit6", "%");
  Type(dialog, "factor6", "40");
  Type(dialog, "offset6", "-50");
  Type(dialog, "mathName9", "Halbe Mitte");
  Type(dialog, "mathUnit9", "%");
  Type(dialog, "mathExpression9", "Mitte / 2");
  Type(dialog, "mathName10", "Lücke");
  Type(dialog, "mathExpression10", "sqrt(Ch6 - 100)");
  form->Readings().ReadLive();
  EXPECT_EQ(Child<QLabel>(dialog, "mathPreview9")->text(), "25,00 %");
  EXPECT_EQ(Child<QLabel>(dialog, "mathPreview10")->text(), "— (keine Zahl)");
  // The input's entries as they stand: a new factor moves the math channel's value at once.
  Type(dialog, "factor6", "20");
  EXPECT_EQ(Child<QLabel>(dialog, "mathPreview9")->text(), "0,00 %");
  Type(dialog, "mathExpression9", "[Mitte] / ");
  EXPECT_EQ(Child<QLabel>(dialog, "mathPreview9")->text(),
            "Stelle 11: der Ausdruck endet, wo noch ein Wert erwartet wird");

  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Press(dialog, QDialogButtonBox::Ok);
  ASSERT_EQ(form->OpenChannelsDialog(), &dialog);  // refused: still open
  EXPECT_EQ(dialog.MessageText(),
            "Kanal 9 (Rechenkanal): Stelle 11: der Ausdruck endet, wo noch ein Wert erwartet wird.");
  EXPECT_EQ(dialog.focusWidget(), Edit(dialog, "mathExpression9"));
  EXPECT_EQ(Edit(dialog, "mathExpression9")->cursorPosition(), 10);
  EXPECT_TRUE(form->Channels().MathDefinitions().empty());

  Type(dialog, "mathExpression9", "Mitte − 2 * Ch8");
  Child<QPushButton>(dialog, "removeMath10")->click();
  Press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(form->OpenChannelsDialog(), nullptr);
  const std::vector<MathChannel> expected = {
      {QStringLiteral("Halbe Mitte"), QStringLiteral("%"), QStringLiteral("Mitte − 2 * Ch8")}};
  EXPECT_EQ(form->Channels().MathDefinitions(), expected);
  ASSERT_EQ(form->Channels().Channels().size(), 9u);
  const std::string saved = Settings();
  EXPECT_TRUE(saved.starts_with("[Morlu812]\nTimer1=100\n")) << saved;
  EXPECT_THAT(saved, HasSubstr("[Rechenkanaele]\nName1=Halbe Mitte\nUnit1=%\nExpression1=Mitte − 2 * Ch8\n"));

  CreateForm();
  EXPECT_EQ(form->Channels().MathDefinitions(), expected);
  ChannelsDialog& again = Open();
  EXPECT_EQ(Edit(again, "mathExpression9")->text(), "Mitte − 2 * Ch8");
  Press(again, QDialogButtonBox::Cancel);
}

// Without math channels OK writes the settings file as before: no section of theirs.
TEST_F(ChannelsDialogTest, WithoutMathChannelsTheSettingsFileHasNoSectionOfThem) {
  WriteSettings("[Morlu812]\nTimer1=100\n");
  CreateForm();
  ChannelsDialog& dialog = Open();
  Child<QPushButton>(dialog, "addMathChannel")->click();  // a row left empty is no channel
  Type(dialog, "name1", "Vorlauf");
  Press(dialog, QDialogButtonBox::Ok);
  EXPECT_EQ(form->OpenChannelsDialog(), nullptr);
  EXPECT_EQ(Settings(), "[Morlu812]\nTimer1=100\n\n[Kanaele]\nName1=Vorlauf\nUnit1=\nFactor1=1\nOffset1=0\n");
}

}  // namespace
