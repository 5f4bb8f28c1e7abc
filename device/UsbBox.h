#pragma once
// A box on the USB bus, for real boxes: the first device with one of the box's ids (LibUsbBox finds and
// holds it), its memory reached with the EZ-USB core's memory access request, one control transfer
// per write or read and one per chunk of an image.

#include <cstdint>
#include <iostream>
#include <optional>
#include <vector>

#include "Box.h"
#include "LibUsbBox.h"
#include "UsbBoxIds.h"

class UsbBox final : public Box {
 public:
  // Hints for the user (how to get permission to open the box) go to hints, once.
  explicit UsbBox(std::vector<UsbId> boxIds = BoxIdsFromEnvironment(), std::ostream& hints = std::cerr);

  BoxResult<TDeviceDescriptor> Descriptor() override;
  BoxStatus WriteByte(std::uint16_t address, std::uint8_t value) override;
  BoxStatus ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) override;
  BoxStatus Download(std::uint16_t address, std::span<const std::uint8_t> image) override;
  // Outlives the box: the error that came with its removal stays until a transfer succeeds.
  BoxResult<std::int32_t> LastError() override;
  std::uint64_t Arrivals() const override { return box_ ? box_->Arrivals() : 0; }

 private:
  // A memory write of data.size() bytes at address, as one transfer.
  BoxStatus Write(std::uint16_t address, std::span<std::uint8_t> data);

  std::optional<LibUsbBox> box_;  // nothing when libusb could not be set up
  std::vector<std::uint8_t> received_;
};
