// Numbers typed into "Kanäle …" in a session whose settings SESSION_LANG gives (German, de_DE.UTF-8,
// or English, en_US.UTF-8), with SESSION_OPTION as --language when it is not empty. The settings'
// thousands separator decides which numbers leave their value open, whatever language the window
// speaks: such a number is refused, never taken as another value, in the window's language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <clocale>

#include "../acquisition/TempDirectory.h"
#include "ChannelTable.h"
#include "ChannelsDialog.h"
#include "MainWindowFixture.h"
#include "QtPrinters.h"
#include "SessionDecimalPoint.h"
#include "SessionMain.h"

namespace {

Session session;
const bool kGermanSettings = QByteArray(SESSION_LANG).startsWith("de");

// The user's keys: the field's text selected and typed over.
void TypeOver(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

TEST(TypedNumbersSession, ANumberWhoseValueTheSettingsLeaveOpenIsRefused) {
  ASSERT_EQ(SessionDecimalPoint(), kGermanSettings ? "," : ".")
      << SESSION_LANG << " is not installed (./test generates it)";
  TempDirectory settings;
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settings.Path().string()));
  RealTimeBox realTime;
  MainWindow form(realTime.link);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_K, Qt::ControlModifier);
  ChannelsDialog* dialog = form.OpenChannelsDialog();
  ASSERT_NE(dialog, nullptr);
  auto* factor = dialog->findChild<QLineEdit*>(QStringLiteral("factor1"));
  auto* ok =
      dialog->findChild<QDialogButtonBox*>(QStringLiteral("channelsButtons"))->button(QDialogButtonBox::Ok);
  TypeOver(dialog->findChild<QLineEdit*>(QStringLiteral("unit1")), QStringLiteral("°C"));

  // "1,000" is one thousand under English settings, "1.000" under German ones.
  const QString open = kGermanSettings ? QStringLiteral("1.000") : QStringLiteral("1,000");
  const QString one = kGermanSettings ? QStringLiteral("1,000") : QStringLiteral("1.000");
  TypeOver(factor, open);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());
  const QString message =
      session.language == UiLanguage::German
          ? QStringLiteral(
                "Kanal 1, Faktor: „%1“ ist mehrdeutig (Tausendertrennzeichen oder Dezimalzeichen?): "
                "„1000“ oder „%2“ schreiben.")
          : QStringLiteral(
                "Channel 1, Factor: “%1” is ambiguous (a thousands separator or a decimal mark?): "
                "write “1000” or “%2”.");
  EXPECT_EQ(dialog->MessageText(), message.arg(open, one));
  EXPECT_EQ(form.Channels().Numbered(1).factor, 1.0);  // nothing taken
  EXPECT_FALSE(form.Channels().Numbered(1).HasUnit());

  TypeOver(factor, one);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(form.OpenChannelsDialog(), nullptr);
  EXPECT_TRUE(form.Channels().Numbered(1).HasUnit());
  EXPECT_EQ(form.Channels().Numbered(1).factor, 1.0);

  form.EditChannels();  // a thousand, written without the separator, is one thousand
  dialog = form.OpenChannelsDialog();
  ASSERT_NE(dialog, nullptr);
  TypeOver(dialog->findChild<QLineEdit*>(QStringLiteral("factor1")), QStringLiteral("1000"));
  QTest::mouseClick(
      dialog->findChild<QDialogButtonBox*>(QStringLiteral("channelsButtons"))->button(QDialogButtonBox::Ok),
      Qt::LeftButton);
  EXPECT_EQ(form.Channels().Numbered(1).factor, 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  return RunInSession(argc, argv, SESSION_LANG, SESSION_OPTION, session);
}
