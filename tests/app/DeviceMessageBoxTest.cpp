// The device link's message box: the places searched for a missing firmware file behind its details
// button, each path on a line of its own, whole and in view.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "DeviceMessageBox.h"
#include "QtPrinters.h"

namespace {

TEST(DeviceMessageBox, TheDetailsShowEachPathWhole) {
  const QString detail = QStringLiteral(
      "Gesucht in:\n  /home/a-rather-long-user-name/measurements/Max186_a.bin\n"
      "  /home/a-rather-long-user-name/.local/share/morlu812/Max186_a.bin\n"
      "  /usr/local/share/morlu812/Max186_a.bin\n  /usr/share/morlu812/Max186_a.bin");
  const auto box = MakeDeviceMessageBox(QStringLiteral("Max186_a.bin nicht gefunden"), detail);
  EXPECT_EQ(box->text(), "Max186_a.bin nicht gefunden");
  EXPECT_EQ(box->detailedText(), detail);
  box->show();
  for (QAbstractButton* button : box->buttons())
    if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();  // "Show Details…"
  QCoreApplication::processEvents();

  const auto* details = box->findChild<QTextEdit*>();
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->isVisible());
  int lines = 0;
  for (QTextBlock block = details->document()->begin(); block.isValid(); block = block.next())
    lines += block.layout()->lineCount();
  EXPECT_EQ(lines, 5);                                      // no path broken
  EXPECT_EQ(details->horizontalScrollBar()->maximum(), 0);  // nor cut off at the right
  EXPECT_LE(details->geometry().right(), box->rect().right());
}

}  // namespace
