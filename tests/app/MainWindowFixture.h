#pragma once
// A main window over a simulated box on a hand-driven clock, with its settings folder and firmware
// file in a fresh directory and the device link's messages captured.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QByteArray>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EzUsbDriverSelection.h"
#include "SimulatedBox.h"
#include "usb2.h"
#include "usbhard.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "morlu812-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(directory.string()));
    SetFirmwareFilePath(directory / FirmwareFileName);
    SetDeviceMessageSink([this](const std::string& message) { messages.push_back(message); });
    FirmwareImage.fill(0);
    FirmwareLength = 0;
    DevicePresent = false;
    box = std::make_shared<SimulatedBox>([this] { return now; });
    SetEzUsbDriver(box);
  }

  void TearDown() override {
    form.reset();
    SetEzUsbDriver(nullptr);
    SetDeviceMessageSink(nullptr);
    SetFirmwareFilePath(FirmwareFileName);
    qputenv("XDG_CONFIG_HOME", savedConfigHome);
    std::filesystem::remove_all(directory);
  }

  void WriteSettings(const std::string& text) const { std::ofstream(directory / "MORLU812.INI") << text; }
  void WriteFirmware(std::size_t size) const {
    std::ofstream file(directory / FirmwareFileName, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) file.put(static_cast<char>(i * 7));
  }

  TForm1& CreateForm() {
    form = std::make_unique<TForm1>();
    return *form;
  }

  int Downloads() const {
    int count = 0;
    for (const auto& request : box->RequestLog()) count += request.code == IoctlDownload;
    return count;
  }

  std::filesystem::path directory;
  QByteArray savedConfigHome;
  std::vector<std::string> messages;
  std::chrono::nanoseconds now{};
  std::shared_ptr<SimulatedBox> box;
  std::unique_ptr<TForm1> form;
};
