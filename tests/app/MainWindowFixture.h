#pragma once
// A main window over the device link's simulated box on a hand-driven clock, with its settings
// folder in the same fresh directory as the firmware file.

#include <QAbstractSlider>
#include <QByteArray>
#include <QCheckBox>
#include <fstream>
#include <memory>
#include <string>

#include "../device/DeviceLinkFixture.h"
#include "MainWindow.h"
#include "OverviewPage.h"
#include "TTimer.h"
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

// A tick of a page's timer, as the event loop delivers it.
inline void Fire(TTimer* timer) {
  timer->OnTimer(timer);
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

  void WriteSettings(const std::string& text) const { std::ofstream(directory / "MORLU812.INI") << text; }
  void WriteFirmware(std::size_t size) const { WriteFirmwareFile(PatternBytes(size)); }

  MainWindow& CreateForm() {
    form = std::make_unique<MainWindow>();
    return *form;
  }

  int Downloads() const { return static_cast<int>(RequestsWithCode(IoctlDownload).size()); }

  QByteArray savedConfigHome;
  std::unique_ptr<MainWindow> form;
};

// A simulated box on the real clock, selected for the life of this object, for the few tests that
// run the real event loop.
struct RealTimeBox {
  RealTimeBox() {
    box->Attach();
    ResetDeviceLink();
    SetEzUsbDriver(box);
    SetDeviceMessageSink([](const std::string&) {});
  }
  ~RealTimeBox() { ResetDeviceLink(); }
  RealTimeBox(const RealTimeBox&) = delete;
  RealTimeBox& operator=(const RealTimeBox&) = delete;

  std::shared_ptr<SimulatedBox> box = std::make_shared<SimulatedBox>();
};
