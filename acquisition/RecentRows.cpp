#include "RecentRows.h"

#include <algorithm>

void RecentRows::Add(std::string_view row, Clock::time_point at) {
  while (count_ > 0 && (At(0).at < at - span_ || count_ >= limit_)) DropFirst();
  if (count_ == entries_.size()) {
    // Full: the ring is laid out again from its first entry, twice as large.
    std::vector<Entry> grown;
    grown.reserve(std::max<std::size_t>(16, 2 * entries_.size()));
    for (std::size_t i = 0; i < count_; ++i) grown.push_back(At(i));
    grown.resize(grown.capacity());
    entries_ = std::move(grown);
    first_ = 0;
  }
  entries_[(first_ + count_) % entries_.size()] = {at, static_cast<std::uint32_t>(row.size())};
  ++count_;
  // The dropped front goes once it is the larger part; erasing keeps the capacity.
  if (begin_ > 4096 && begin_ > bytes_.size() / 2) {
    bytes_.erase(0, begin_);
    begin_ = 0;
  }
  bytes_.append(row);
}

void RecentRows::Clear() {
  bytes_.clear();
  begin_ = 0;
  first_ = 0;
  count_ = 0;
}

void RecentRows::DropFirst() {
  begin_ += At(0).length;
  first_ = (first_ + 1) % entries_.size();
  --count_;
}

RecentRows::Rows RecentRows::Since(Clock::time_point since) const {
  Rows rows;
  std::size_t length = 0;
  while (rows.count < count_ && At(count_ - 1 - rows.count).at >= since) {
    length += At(count_ - 1 - rows.count).length;
    ++rows.count;
  }
  rows.bytes = std::string_view(bytes_).substr(bytes_.size() - length);
  return rows;
}
