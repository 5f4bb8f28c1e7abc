#pragma once
// A driver in front of the selected one that notes whether the last request was carried out. The
// device link reads a failed request as zeros; a log must not write those zeros as if they had been
// measured, so it asks here after each reading.

#include <memory>

#include "EzUsbDriver.h"

class AnswerWatch final : public EzUsbDriver {
 public:
  explicit AnswerWatch(std::shared_ptr<EzUsbDriver> driver) : driver_(std::move(driver)) {}

  // Whether the last request reached the box and was answered.
  bool LastAnswered() const { return answered_; }

  EzUsbHandle Open(const std::string& path) override {
    const EzUsbHandle handle = driver_->Open(path);
    if (handle == InvalidEzUsbHandle) answered_ = false;
    return handle;
  }
  bool Control(EzUsbHandle handle, std::uint32_t code, const void* in, std::uint32_t inLength, void* out,
               std::uint32_t outLength, std::uint32_t* returned) override {
    answered_ = driver_->Control(handle, code, in, inLength, out, outLength, returned);
    return answered_;
  }
  void Close(EzUsbHandle handle) override { driver_->Close(handle); }
  std::uint64_t Arrivals() const override { return driver_->Arrivals(); }

 private:
  std::shared_ptr<EzUsbDriver> driver_;
  bool answered_ = false;
};
