#pragma once
// The rows appended during the last stretch of time, oldest first, so that rows a file lost to
// another program (logrotate's copytruncate, a deletion) can be written again. Only growing to its
// largest size allocates; a long log at a steady pace allocates nothing per row.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RecentRows {
 public:
  using Clock = std::chrono::steady_clock;

  // Keeps the rows added within span before the newest one (and the newest one in any case), at most
  // limit of them, so that a writer much faster than a log's rows keeps no more than that.
  RecentRows(std::chrono::nanoseconds span, std::size_t limit) : span_(span), limit_(limit) {}

  void Add(std::string_view row, Clock::time_point at);
  void Clear();

  struct Rows {
    std::string_view bytes;  // the rows one after the other
    std::size_t count = 0;
  };
  // Every row kept.
  Rows All() const { return Since(Clock::time_point::min()); }
  // The rows added at or after since.
  Rows Since(Clock::time_point since) const;

 private:
  struct Entry {
    Clock::time_point at;
    std::uint32_t length;
  };
  const Entry& At(std::size_t index) const { return entries_[(first_ + index) % entries_.size()]; }
  void DropFirst();

  std::chrono::nanoseconds span_;
  std::size_t limit_;
  std::string bytes_;  // the kept rows from begin_ on; what lies before begin_ is dropped
  std::size_t begin_ = 0;
  std::vector<Entry> entries_;  // a ring of count_ entries from first_
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};
