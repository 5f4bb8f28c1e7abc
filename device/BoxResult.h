#pragma once
// What a request to the box gives back: its answer, or why there is none. A failed request is a
// failure here, never an answer of zeros.

#include <cassert>
#include <optional>
#include <utility>

enum class BoxFailure {
  NoBox,        // nothing to reach: no box on the bus, or it could not be opened
  NotAnswered,  // the box was reached but the request failed
  ShortAnswer,  // the box answered with fewer bytes than asked for
};

template <typename T>
class BoxResult {
 public:
  BoxResult(T value) : value_(std::move(value)) {}      // NOLINT: implicit, as std::expected's
  BoxResult(BoxFailure failure) : failure_(failure) {}  // NOLINT

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const T& Value() const {
    assert(Ok());
    return *value_;
  }
  // The answer, or fallback when there is none.
  T ValueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
  const T& operator*() const { return Value(); }
  const T* operator->() const { return &Value(); }
  // Why there is no answer; only for a failed result.
  BoxFailure Failure() const {
    assert(!Ok());
    return failure_;
  }

 private:
  std::optional<T> value_;
  BoxFailure failure_ = BoxFailure::NoBox;
};

// A request that gives nothing back but its success.
struct BoxDone {};
using BoxStatus = BoxResult<BoxDone>;
