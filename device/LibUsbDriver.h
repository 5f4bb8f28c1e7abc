#pragma once
// The driver port over libusb, for real boxes: "\\.\ezusb-0" names the first box on the bus with one
// of the box's ids, and the four control codes become USB control transfers. The port's handles are
// per operation; the USB handle underneath stays open while the box stays.

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EzUsbDriver.h"
#include "LibUsbBox.h"
#include "UsbBoxIds.h"

class LibUsbDriver final : public EzUsbDriver {
 public:
  // The EZ-USB core takes at most this many bytes in one memory write.
  static constexpr std::uint32_t DownloadChunkLength = 1023;

  explicit LibUsbDriver(std::vector<UsbId> boxIds = BoxIdsFromEnvironment(), std::ostream& hints = std::cerr);

  // A handle for the box path whenever libusb is usable, box or no box: whether a box is there shows
  // in the requests, and the last error outlives the box.
  EzUsbHandle Open(const std::string& path) override;
  bool Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength, void* out,
               std::uint32_t outLength, std::uint32_t* returned) override;
  void Close(EzUsbHandle handle) override;
  std::uint64_t Arrivals() const override { return box_ ? box_->Arrivals() : 0; }

 private:
  bool GetDescriptor(std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned);
  bool VendorRequest(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                     std::uint32_t outLength, std::uint32_t* returned);
  bool Download(const std::uint8_t* in, std::uint32_t inLength, const std::uint8_t* image,
                std::uint32_t imageLength, std::uint32_t* returned);
  bool GetLastError(std::uint8_t* out, std::uint32_t outLength, std::uint32_t* returned) const;

  std::optional<LibUsbBox> box_;  // nothing when libusb could not be set up
  std::vector<std::uint8_t> received_;
  std::set<EzUsbHandle> openHandles_;
  EzUsbHandle nextHandle_ = 1;
};

// The driver the program uses for boxes on the USB bus.
std::shared_ptr<EzUsbDriver> MakeLibUsbDriver();
