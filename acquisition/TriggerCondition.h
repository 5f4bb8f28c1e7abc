#pragma once
// What starts or stops a capture: one channel's value rising above or falling below a level, or
// entering or leaving a band, judged sample by sample. A value equal to the level or to a band's end
// meets the condition. Once met, the condition fires again only after the value has come back by more
// than the hysteresis (below level − hysteresis, say), so that noise within it never fires twice.
//
// As typed on the command line (ParseTriggerCondition): "Ch7>1.05", "Ch1<0.5", "Ch3 in 1..2",
// "Ch3 out 1..2", each optionally followed by "hyst=0.01"; a channel by its number ("Ch7") or by its
// name in the channel table ("Vorlauf>60"), the levels in the channel's unit, with a decimal point or
// comma.

#include <string>
#include <string_view>
#include <variant>

class ChannelTable;

enum class TriggerKind {
  Above,      // rises to or above the level
  Below,      // falls to or below the level
  InBand,     // enters low..high, ends included
  OutOfBand,  // leaves low..high: at or beyond either end
};

struct TriggerCondition {
  int channel = 1;  // its number in the channel table
  TriggerKind kind = TriggerKind::Above;
  double level = 0.0;  // the level, or the band's low end
  double high = 0.0;   // the band's high end
  double hysteresis = 0.0;

  bool Meets(double value) const;
  // Far enough from meeting it, by more than the hysteresis, to fire once more.
  bool Cleared(double value) const;
  bool operator==(const TriggerCondition&) const = default;
};

// The condition a text gives, or why it gives none ("Ch9>1: there is no channel 'Ch9' …").
std::variant<TriggerCondition, std::string> ParseTriggerCondition(std::string_view text,
                                                                  const ChannelTable& channels);

// The condition as it is typed, with the channel's name: "Ch7>1.05 hyst=0.01".
std::string TriggerText(const TriggerCondition& condition, const ChannelTable& channels);

// Follows one channel's values and tells the sample on which the condition fires: the first that
// meets it after arming, then, after each firing, the first that meets it once the value has cleared.
class TriggerEdge {
 public:
  explicit TriggerEdge(const TriggerCondition& condition) : condition_(condition) {}

  // Ready to fire on the next sample that meets the condition, whatever came before.
  void Arm() { ready_ = true; }
  // Whether this sample fires.
  bool Take(double value) {
    if (!ready_) {
      if (!condition_.Cleared(value)) return false;
      ready_ = true;
    }
    if (!condition_.Meets(value)) return false;
    ready_ = false;
    return true;
  }
  const TriggerCondition& Condition() const { return condition_; }

 private:
  TriggerCondition condition_;
  bool ready_ = true;
};
