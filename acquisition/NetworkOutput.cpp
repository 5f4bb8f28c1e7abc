/*
 * Carries rows from the tick to an output's own thread and counts those that the full queue turns
 * away. NetworkOutput::Offer puts a row into the bounded RowQueue and returns without waiting for
 * the network. The consumer copies rows out with Peek and frees their slots only with a separate
 * Drop, so rows it has seen stay queued until then. A full queue refuses the newest row and keeps
 * the older ones.
 */
#include "NetworkOutput.h"

#include <algorithm>

RowQueue::RowQueue(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), rows_(new NetworkRow[capacity_]) {}

bool RowQueue::Offer(const NetworkRow& row) {
  const std::lock_guard lock(mutex_);
  if (size_ == capacity_) return false;
  // With capacity 5, head_ 3 and size_ 4 the rows lie in slots 3, 4, 0 and 1, and the new one goes
  // into (3 + 4) % 5 = 2.
  rows_[(head_ + size_) % capacity_] = row;
  ++size_;
  return true;
}

void RowQueue::Peek(std::vector<NetworkRow>& out, std::size_t most) const {
  std::size_t head = 0, count = 0;
  {
    const std::lock_guard lock(mutex_);
    head = head_;
    count = std::min(most, size_);
  }
  // Copied without the lock, so that the tick never waits for it: the producer writes only behind
  // the rows counted here, and none of them leaves before Drop, which only this consumer calls.
  for (std::size_t i = 0; i < count; ++i) out.push_back(rows_[(head + i) % capacity_]);
}

void RowQueue::Drop(std::size_t count) {
  const std::lock_guard lock(mutex_);
  // Clamped because size_ is unsigned and would wrap round below zero.
  count = std::min(count, size_);
  head_ = (head_ + count) % capacity_;
  size_ -= count;
}

std::size_t RowQueue::Size() const {
  const std::lock_guard lock(mutex_);
  return size_;
}

void NetworkRowShape::AppendSeconds(std::string& out, std::chrono::microseconds sinceStart) const {
  const CsvFormat format;
  if (precision == SecondsPrecision::Microseconds) {
    format.AppendMillionths(out, sinceStart.count());
  } else {
    // Rounds down, not to the nearest: 10999 µs gives 10 ms.
    format.AppendThousandths(out, std::chrono::floor<std::chrono::milliseconds>(sinceStart).count());
  }
}

std::vector<std::string> NetworkRowShape::VoltsKeys() const {
  std::vector<std::string> keys;
  for (const int channel : channels) keys.push_back(VoltsName(channel));
  return keys;
}

std::vector<std::string> NetworkRowShape::UnitKeys() const {
  std::vector<std::string> keys;
  for (const UnitColumn& column : units) {
    std::string key = column.heading;
    // For a heading without a slash, find gives npos and min turns that into the end: a second
    // "Druck" from channel 4 becomes "Druck (Ch4)".
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      key.insert(std::min(key.find('/'), key.size()), " (" + VoltsName(column.channel) + ')');
    keys.push_back(std::move(key));
  }
  return keys;
}

std::vector<std::string> NetworkRowShape::MathKeys() const {
  // Begins with the unit keys and grows by each math key, so that a math heading is checked
  // against both. Math columns are numbered on from the eight channels: m = 0 is Ch9.
  std::vector<std::string> taken = UnitKeys(), keys;
  for (std::size_t m = 0; m < math.headings.size(); ++m) {
    std::string key = math.headings[m];
    if (std::find(taken.begin(), taken.end(), key) != taken.end())
      key.insert(std::min(key.find('/'), key.size()), " (" + VoltsName(static_cast<int>(9 + m)) + ')');
    taken.push_back(key);
    keys.push_back(std::move(key));
  }
  return keys;
}

NetworkOutput::NetworkOutput(std::string name, NetworkRowShape shape, Say say, std::size_t queueRows)
    : name_(std::move(name)), shape_(std::move(shape)), say_(std::move(say)), queue_(queueRows) {}

void NetworkOutput::Offer(const NetworkRow& row) {
  if (queue_.Offer(row)) {
    if (full_) {
      // refusedFull_ runs on over the whole log, so the mark taken when the queue filled is
      // subtracted: 40 then and 65 now means 25 in this spell.
      say_(name_ + ": the queue takes rows again; " + std::to_string(refusedFull_ - refusedFullBefore_) +
           " were refused meanwhile and are counted as lost");
      full_ = false;
    }
    return;
  }
  if (!full_) {
    say_(name_ + ": the queue is full (" + std::to_string(queue_.Capacity()) +
         " rows); further rows are refused and counted as lost until it has room");
    full_ = true;
    refusedFullBefore_ = refusedFull_;
  }
  ++refusedFull_;
}

std::string NetworkOutput::Summary() const {
  std::string summary =
      name_ + ": " + std::to_string(delivered_) + (delivered_ == 1 ? " row" : " rows") + " delivered, ";
  if (Lost() == 0) return summary + "none lost";
  return summary + std::to_string(Lost()) + " lost (" + std::to_string(refusedFull_) + " to a full queue, " +
         std::to_string(refusedByServer_) + " refused by the server, " + std::to_string(undelivered_) +
         " undelivered at the end)";
}

std::chrono::milliseconds Backoff::Next() {
  using namespace std::chrono_literals;
  // After a reset the waits run 1, 2, 4, 8, 16 and 30 s: the lower bound lifts the doubled 0 to 1
  // s, the upper one cuts 32 to 30.
  wait_ = std::clamp<std::chrono::milliseconds>(wait_ * 2, 1s, 30s);
  return wait_;
}
