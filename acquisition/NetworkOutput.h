#pragma once
// What the network outputs share: the rows they are offered, the bounded queue that keeps the tick
// from ever waiting for a network, and the count of rows that did not arrive. Each output sends from
// a thread of its own; the tick only copies a row into the queue, or counts it when the queue is full.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "CsvFormat.h"
#include "RowSink.h"

struct NetworkRow {
  std::chrono::system_clock::time_point utc;
  std::chrono::microseconds sinceStart{};
  std::array<std::int32_t, 8> counts{};  // counts[k] is channel k + 1's reading in millivolts
};

// A ring of rows of a fixed capacity, for one producer and one consumer. The lock guards only the
// counts, never a copy of many rows.
class RowQueue {
 public:
  explicit RowQueue(std::size_t capacity);

  bool Offer(const NetworkRow& row);  // false when full; never waits for more than a copy
  // Up to most of the oldest rows, appended to out; they stay queued until Drop.
  void Peek(std::vector<NetworkRow>& out, std::size_t most) const;
  void Drop(std::size_t count);
  std::size_t Size() const;
  std::size_t Capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::unique_ptr<NetworkRow[]> rows_;  // not value-initialised: pages are touched only when used
  mutable std::mutex mutex_;
  std::size_t head_ = 0;  // the oldest row
  std::size_t size_ = 0;
};

// How the rows are written: the channels chosen, how finely t is given and the values in the
// channels' units, as in the log's file.
struct NetworkRowShape {
  std::vector<int> channels{1, 2, 3, 4, 5, 6, 7, 8};
  SecondsPrecision precision = SecondsPrecision::Milliseconds;
  std::vector<UnitColumn> units;
  MathColumnsPlan math;

  void AppendSeconds(std::string& out, std::chrono::microseconds sinceStart) const;
  // The names the chosen channels' volts go by, in their order: "Ch3".
  std::vector<std::string> VoltsKeys() const;
  // The names the values in units go by, in their order: the file's column heads ("Vorlauf/°C"). A
  // head that an earlier column has too gets its channel's number ("Vorlauf (Ch2)/°C"): a JSON object
  // or an InfluxDB point keeps only one value of a name.
  std::vector<std::string> UnitKeys() const;
  // The names the math channels' values go by: their column heads, each one told apart from the
  // unit keys and from one another as UnitKeys does ("Spreizung (Ch9)/K").
  std::vector<std::string> MathKeys() const;
};

// Each output is a sink of the rows: it takes them from the tick into its queue.
class NetworkOutput : public RowSink {
 public:
  // Thread-safe: the outputs speak from their own threads.
  using Say = std::function<void(const std::string&)>;

  static constexpr std::size_t kDefaultQueueRows = 100'000;
  // The last flush at the end takes at most this long.
  static constexpr std::chrono::seconds kFinishLimit{2};

  NetworkOutput(std::string name, NetworkRowShape shape, Say say, std::size_t queueRows);
  ~NetworkOutput() override = default;
  NetworkOutput(const NetworkOutput&) = delete;
  NetworkOutput& operator=(const NetworkOutput&) = delete;

  // Reaches the server and checks that it takes rows (credentials, database) before the log begins;
  // on failure returns why. Then starts the output's thread.
  virtual std::string Start() = 0;
  // From the tick: copies the row, never waits. A row the full queue cannot take is counted.
  void Offer(const NetworkRow& row);
  bool Take(std::chrono::system_clock::time_point utc, std::chrono::microseconds sinceStart,
            const TChannelValues& values) override {
    Offer({utc, sinceStart, values});
    return true;
  }
  // Finish within kFinishLimit.
  void End() override { Finish(kFinishLimit); }
  // Sends what is queued for at most limit, then stops; what is left is counted as undelivered.
  virtual void Finish(std::chrono::milliseconds limit) = 0;

  const std::string& Name() const { return name_; }
  std::int64_t Delivered() const { return delivered_; }
  std::int64_t Lost() const { return refusedFull_ + refusedByServer_ + undelivered_; }
  // "NAME: N rows delivered, none lost", or with the lost ones by cause.
  std::string Summary() const;
  // Whom to tell, from the output's thread, when the output cannot do what it was asked at all (the
  // broker refuses the very first row), so that the log ends. Without one it is only said.
  void SetFailure(Say failed) { failed_ = std::move(failed); }

 protected:
  const std::string name_;
  const NetworkRowShape shape_;
  const Say say_;
  RowQueue queue_;
  std::atomic<std::int64_t> delivered_ = 0;
  std::atomic<std::int64_t> refusedByServer_ = 0;
  std::atomic<std::int64_t> undelivered_ = 0;  // left in the queue or unconfirmed at the end

  void Fail(const std::string& why) const { (failed_ ? failed_ : say_)(why); }

 private:
  std::atomic<std::int64_t> refusedFull_ = 0;
  bool full_ = false;  // the queue refuses rows: said once when it begins, once when it ends
  std::int64_t refusedFullBefore_ = 0;
  Say failed_;
};

// The wait before the next attempt to reach a server: 1 s, doubled after each failure up to 30 s.
class Backoff {
 public:
  std::chrono::milliseconds Next();  // the wait before the next attempt, after a failure
  void Reset() { wait_ = std::chrono::milliseconds(0); }

 private:
  std::chrono::milliseconds wait_{0};
};
