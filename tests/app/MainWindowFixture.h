#pragma once
// A main window over the link to a simulated box on a hand-driven clock, with its settings folder in
// the same fresh directory as the firmware file.

#include <QAbstractSlider>
#include <QByteArray>
#include <QCheckBox>
#include <fstream>
#include <memory>
#include <string>

#include "../device/DeviceLinkFixture.h"
#include "ChannelTable.h"
#include "MainWindow.h"
#include "OverviewPage.h"
#include "ReadingPace.h"
#include "TimePage.h"
#include "TimeRecording.h"
#include "XyPage.h"
#include "XyRecording.h"

// A page's control or timer by its object name, as a user's tool finds it.
template <class T = QWidget>
T* Child(const QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (!child) ADD_FAILURE() << "no " << name;
  return child;
}
template <class T = QWidget>
T* Child(const QObject& parent, const char* name) {
  return Child<T>(&parent, name);
}

// The time page's check box of channel index + 1.
template <class Page>
QCheckBox* ChannelBox(const Page& page, int index) {
  return Child<QCheckBox>(page, QStringLiteral("channelBox%1").arg(index + 1).toLatin1().constData());
}

// The channels the time page draws, bit k for channel k + 1.
inline int ShownChannels(const ChannelTable& table) {
  int shown = 0;
  for (const Channel& channel : table.Channels())
    if (channel.shown) shown |= 1 << (channel.number - 1);
  return shown;
}

// A tick of one of the acquisition's paces, as the event loop delivers it.
inline void Fire(ReadingPace* pace) {
  emit pace->Tick();
}

// The user drags a slider to a position.
inline void Drag(QAbstractSlider* slider, int position) {
  slider->setSliderPosition(position);
}

class MainWindowTest : public DeviceLinkTest {
 protected:
  void SetUp() override {
    DeviceLinkTest::SetUp();
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(directory.string()));
  }

  void TearDown() override {
    form.reset();
    qputenv("XDG_CONFIG_HOME", savedConfigHome);
    DeviceLinkTest::TearDown();
  }

  void WriteSettings(const std::string& text) const {
    std::ofstream(directory / "MORLU812.INI", std::ios::binary) << text;
  }
  void WriteFirmware(std::size_t size) const { WriteFirmwareFile(PatternBytes(size)); }

  MainWindow& CreateForm() {
    form = std::make_unique<MainWindow>(*link);
    return *form;
  }

  int Downloads() const { return static_cast<int>(RequestsOfKind(Kind::Download).size()); }

  QByteArray savedConfigHome;
  std::unique_ptr<MainWindow> form;
};

// A link to a simulated box on the real clock, for the few tests that run the real event loop.
struct RealTimeBox {
  RealTimeBox() {
    box->Attach();
    link.SetMessageSink([](const std::string&, const std::string&) {});
  }

  std::shared_ptr<SimulatedBox> box = std::make_shared<SimulatedBox>();
  BoxLink link{box};
};
