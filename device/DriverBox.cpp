/*
 * Turns each box operation into one driver request: a method packs its record, hands it to the
 * driver it owns and translates what comes back. No byte count at all becomes NoBox or
 * NotAnswered; a read that returns too few bytes becomes ShortAnswer. Descriptor alone changes the
 * presence flag and the arrival count, so a box that comes or goes stays unnoticed here until it
 * is called.
 */
#include "DriverBox.h"

#include <limits>
#include <vector>

TVendorRequest VendorRequestRecord(std::uint16_t address, std::uint16_t length, bool read,
                                   std::uint8_t data) {
  TVendorRequest record{};  // cleared first: the filler and the index stay 0
  record[0] = EzUsbMemoryRequest;
  // Address and length go low byte first: a one-byte write to 0x7F92 puts 0x92, 0x7F in bytes 2
  // and 3 and 1, 0 in bytes 6 and 7.
  record[2] = static_cast<std::uint8_t>(address & 0xFF);
  record[3] = static_cast<std::uint8_t>(address >> 8);
  record[6] = static_cast<std::uint8_t>(length & 0xFF);
  record[7] = static_cast<std::uint8_t>(length >> 8);
  record[8] = read ? 1 : 0;
  record[9] = data;
  return record;
}

DriverBox::DriverBox(std::unique_ptr<EzUsbDriver> driver) : driver_(std::move(driver)) {}

BoxFailure DriverBox::FailureOfLastRequest() const {
  // Opened() speaks of the latest request, so this must be asked before another one is made.
  return driver_->Opened() ? BoxFailure::NotAnswered : BoxFailure::NoBox;
}

BoxResult<TDeviceDescriptor> DriverBox::Descriptor() {
  TDeviceDescriptor descriptor{};
  const auto got = driver_->Request(IoctlGetDescriptor, nullptr, 0, descriptor.data(), descriptor.size());
  // A box counts as arrived when a descriptor comes after none did: the driver's device goes with
  // the box, so its absence is the box's.
  const bool answered = got && *got == descriptor.size();
  // Compared before present_ is overwritten, so a box that stays counts once. A short answer
  // counts as absence, and the next full one as a new arrival.
  if (answered && !present_) ++arrivals_;
  present_ = answered;
  if (!got) return FailureOfLastRequest();
  if (!answered) return BoxFailure::ShortAnswer;
  return descriptor;
}

BoxStatus DriverBox::WriteByte(std::uint16_t address, std::uint8_t value) {
  const TVendorRequest record = VendorRequestRecord(address, 1, false, value);
  if (!driver_->Request(IoctlVendorRequest, record.data(), record.size(), nullptr, 0))
    return FailureOfLastRequest();
  return BoxDone{};
}

BoxStatus DriverBox::ReadMemory(std::uint16_t address, std::span<std::uint8_t> bytes) {
  // The record's length field has 16 bits: 65536 would wrap to 0, so longer reads are refused
  // before the driver is asked.
  if (bytes.size() > std::numeric_limits<std::uint16_t>::max()) return BoxFailure::NotAnswered;
  const auto length = static_cast<std::uint16_t>(bytes.size());
  const TVendorRequest record = VendorRequestRecord(address, length, true, 0);
  // Into a buffer of its own: the caller's bytes keep what they held unless the whole was answered.
  std::vector<std::uint8_t> answer(bytes.size());
  const auto got = driver_->Request(IoctlVendorRequest, record.data(), record.size(), answer.data(), length);
  if (!got) return FailureOfLastRequest();
  if (*got < length) return BoxFailure::ShortAnswer;
  std::copy(answer.begin(), answer.end(), bytes.begin());
  return BoxDone{};
}

BoxStatus DriverBox::Download(std::uint16_t address, std::span<const std::uint8_t> image) {
  if (image.size() > std::numeric_limits<std::uint16_t>::max()) return BoxFailure::NotAnswered;
  const TDownloadRecord record{static_cast<std::uint8_t>(address & 0xFF),
                               static_cast<std::uint8_t>(address >> 8)};
  // The driver only reads the image (METHOD_IN_DIRECT), whatever DeviceIoControl's signature says.
  std::vector<std::uint8_t> copy(image.begin(), image.end());
  if (!driver_->Request(IoctlDownload, record.data(), record.size(), copy.data(),
                        static_cast<std::uint32_t>(copy.size())))
    return FailureOfLastRequest();
  return BoxDone{};
}

BoxResult<std::int32_t> DriverBox::LastError() {
  std::array<std::uint8_t, 4> value{};
  const auto got = driver_->Request(IoctlGetLastError, nullptr, 0, value.data(), value.size());
  if (!got) return FailureOfLastRequest();
  if (*got < value.size()) return BoxFailure::ShortAnswer;
  // Low byte first: FE FF FF FF gives -2. The top byte is made unsigned before its shift, which
  // could otherwise reach an int's sign bit.
  return static_cast<std::int32_t>(value[0] | (value[1] << 8) | (value[2] << 16) |
                                   (static_cast<std::uint32_t>(value[3]) << 24));
}
