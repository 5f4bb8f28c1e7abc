#include "BoxLink.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

// Stands in for a link made without a box: there is nothing to reach.
class NoBox final : public Box {
 public:
  BoxResult<TDeviceDescriptor> Descriptor() override { return BoxFailure::NoBox; }
  BoxStatus WriteByte(std::uint16_t, std::uint8_t) override { return BoxFailure::NoBox; }
  BoxStatus ReadMemory(std::uint16_t, std::span<std::uint8_t>) override { return BoxFailure::NoBox; }
  BoxStatus Download(std::uint16_t, std::span<const std::uint8_t>) override { return BoxFailure::NoBox; }
  BoxResult<std::int32_t> LastError() override { return BoxFailure::NoBox; }
  std::uint64_t Arrivals() const override { return 0; }
};

}  // namespace

BoxLink::BoxLink(std::shared_ptr<Box> box) : box_(box ? std::move(box) : std::make_shared<NoBox>()) {}

void BoxLink::SetFirmwarePlaces(std::vector<std::filesystem::path> places) {
  if (places.empty()) places.emplace_back(FirmwareFileName);
  places_ = std::move(places);
}

void BoxLink::SetMessageSink(MessageSink sink) {
  sink_ = std::move(sink);
}

// Standard error first: a sink may show a modal dialog, and whoever watches standard error should
// not have to wait for it to be closed.
void BoxLink::ShowMessage(const std::string& message, const std::string& detail) const {
  if (!sink_ || !detail.empty()) std::cerr << message << (detail.empty() ? "" : "\n") << detail << std::endl;
  if (sink_) sink_(message, detail);
}

FirmwareLoad BoxLink::LoadFirmwareFileQuietly() {
  FirmwareLoad load = LoadFirstFirmwareFile(places_, image_.size());
  switch (load.contents.outcome) {
    case FirmwareFileContents::Outcome::Loaded:
      std::copy(load.contents.bytes.begin(), load.contents.bytes.end(), image_.begin());
      imageLength_ = load.contents.bytes.size();
      break;
    case FirmwareFileContents::Outcome::ReadError: imageLength_ = 0; break;
    default: break;  // nothing was read: the image stays as it was
  }
  return load;
}

void BoxLink::LoadFirmwareFile() {
  const FirmwareLoad load = LoadFirmwareFileQuietly();
  if (load.contents.outcome != FirmwareFileContents::Outcome::Loaded) ShowMessage(load.message, load.detail);
}

void BoxLink::DownloadFirmware() {
  box_->WriteByte(CpuResetRegister, 1);
  box_->Download(FirmwareStartAddress, FirmwareImage());
  box_->WriteByte(CpuResetRegister, 0);
}

BoxResult<TDeviceDescriptor> BoxLink::ReadDescriptor() {
  return box_->Descriptor();
}

bool BoxLink::CheckPresence() {
  const BoxResult<TDeviceDescriptor> descriptor = box_->Descriptor();
  const std::uint16_t vendor = descriptor ? DescriptorVendorId(*descriptor) : 0;
  // A box that went and came back between two tests is a new arrival too: it powered up without
  // its firmware, and would otherwise not answer readings for as long as it stays.
  const std::uint64_t boxArrivals = box_->Arrivals();
  const bool cameBack = present_ && boxArrivals != boxArrivals_;
  boxArrivals_ = boxArrivals;
  if (vendor != 0 && (!present_ || cameBack)) {
    present_ = true;
    ++arrivals_;
    DownloadFirmware();
  }
  if (vendor == 0) present_ = false;
  return present_;
}

BoxResult<std::int32_t> BoxLink::LastError() {
  return box_->LastError();
}

BoxResult<TChannelValues> BoxLink::ReadChannels() {
  TChannelBlock block{};
  const BoxStatus read = box_->ReadMemory(ChannelBlockAddress, block);
  if (!read) return read.Failure();
  return DecodeChannelBlock(block);
}
