/*
 * Turns a typed condition into a TriggerCondition and back into text, and judges single values
 * against it. Parsing strips a trailing hyst= first, then splits the rest into channel and levels
 * at a comparison sign or a band word, and looks the channel up last; the first step that fails
 * returns a message beginning with the typed text. Meets and Cleared keep no state: TriggerEdge
 * asks Cleared until the value has come back, then Meets.
 */
#include "TriggerCondition.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <optional>

#include "ChannelTable.h"

namespace {

constexpr std::string_view kExamples = "a condition such as Ch7>1.05, Ch1<0.5, Ch3 in 1..2 or Ch3 out 1..2";

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Compares byte by byte, for keywords and channel numbers; names go through QString, which also
// folds letters beyond ASCII. The sizes come first because std::equal reads b for as long as a
// lasts.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A number with a decimal point or comma, as the channels dialog takes it.
std::optional<double> Number(std::string_view text) {
  text = Trimmed(text);
  return ParseDecimal(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).value;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string ChannelNames(const ChannelTable& channels) {
  std::string names;
  for (const Channel& channel : channels.Channels()) {
    if (!names.empty()) names += ", ";
    names += VoltsName(channel.number);
    if (!channel.name.isEmpty()) names += " (" + channel.name.toStdString() + ")";
  }
  return names;
}

// "Ch7" or "ch7" by number, else a channel's name, without regard to case.
std::optional<int> ChannelNamed(std::string_view name, const ChannelTable& channels) {
  // Numbers are tried over the whole table before names, so "Ch3" stays channel 3 even when
  // another channel is named so.
  for (const Channel& channel : channels.Channels())
    if (SameLetters(name, VoltsName(channel.number))) return channel.number;
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (const Channel& channel : channels.Channels())
    if (!channel.name.isEmpty() && channel.name.compare(wanted, Qt::CaseInsensitive) == 0)
      return channel.number;
  return std::nullopt;
}

// The last " in " or " out " standing as a word, for a name that holds one of them.
std::optional<std::pair<std::size_t, TriggerKind>> BandWord(std::string_view text) {
  std::optional<std::pair<std::size_t, TriggerKind>> found;
  for (std::size_t at = 1; at + 2 < text.size(); ++at) {
    const auto word = [&](std::string_view w) {
      // The size check precedes the index behind the word, and the loop's start at 1 keeps at - 1
      // valid. In "Ch3 in 1..2" the word is found at 4, between the blanks at 3 and 6.
      return text[at - 1] == ' ' && at + w.size() < text.size() && text[at + w.size()] == ' ' &&
             SameLetters(text.substr(at, w.size()), w);
    };
    if (word("in")) found = {{at, TriggerKind::InBand}};
    if (word("out")) found = {{at, TriggerKind::OutOfBand}};
  }
  return found;
}

std::string NumberText(double value) {
  char text[32];
  // Without a format or precision, to_chars writes the shortest digits that read back as the same
  // double, with a point in any locale: 1.05 stays 1.05.
  const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

bool TriggerCondition::Meets(double value) const {
  switch (kind) {
    case TriggerKind::Above: return value >= level;
    case TriggerKind::Below: return value <= level;
    case TriggerKind::InBand: return value >= level && value <= high;
    case TriggerKind::OutOfBand: return value <= level || value >= high;
  }
  return false;
}

// Leaves a gap in which a value neither meets nor clears: with Ch7>1.05 and hyst=0.01, 1.05 meets,
// 1.045 does neither and 1.03 clears. The comparisons are strict, so a value staying on the level
// does not clear even with a hysteresis of 0.
bool TriggerCondition::Cleared(double value) const {
  switch (kind) {
    case TriggerKind::Above: return value < level - hysteresis;
    case TriggerKind::Below: return value > level + hysteresis;
    case TriggerKind::InBand: return value < level - hysteresis || value > high + hysteresis;
    case TriggerKind::OutOfBand: return value > level + hysteresis && value < high - hysteresis;
  }
  return false;
}

std::variant<TriggerCondition, std::string> ParseTriggerCondition(std::string_view text,
                                                                  const ChannelTable& channels) {
  // Kept before text is cut down, so that each message quotes the whole condition, hysteresis
  // included.
  const std::string whole = Quoted(Trimmed(text));
  const auto fault = [&](const std::string& why) { return whole + ": " + why; };
  TriggerCondition condition;
  text = Trimmed(text);

  // The hysteresis comes last: "hyst=0.01".
  for (std::size_t at = text.size(); at-- > 0;) {
    // In "Ch7>1.05 hyst=0.01" this matches at 9, which gives "0.01" as the value and leaves
    // "Ch7>1.05" as the text; left in place, it would end up in the level's number.
    if (at + 5 <= text.size() && SameLetters(text.substr(at, 5), "hyst=") &&
        (at == 0 || text[at - 1] == ' ')) {
      const std::string_view value = text.substr(at + 5);
      const std::optional<double> hysteresis = Number(value);
      if (!hysteresis || *hysteresis < 0)
        return fault("hyst=" + std::string(value) +
                     " is not a hysteresis (0 or more, in the channel's unit)");
      condition.hysteresis = *hysteresis;
      text = Trimmed(text.substr(0, at));
      break;
    }
  }

  std::string_view name, levels;
  // A text holding either sign is read as a comparison, never as a band, and is split at the first
  // one.
  const std::size_t comparison = text.find_first_of("<>");
  if (comparison != std::string_view::npos) {
    condition.kind = text[comparison] == '>' ? TriggerKind::Above : TriggerKind::Below;
    name = Trimmed(text.substr(0, comparison));
    levels = text.substr(comparison + 1);
    if (!levels.empty() && levels.front() == '=') levels.remove_prefix(1);  // ">=" says the same
    const std::optional<double> level = Number(levels);
    if (!level) return fault(Quoted(Trimmed(levels)) + " is not a level (a number in the channel's unit)");
    condition.level = *level;
  } else if (const auto band = BandWord(text)) {
    condition.kind = band->second;
    name = Trimmed(text.substr(0, band->first));
    levels = Trimmed(text.substr(band->first + (band->second == TriggerKind::InBand ? 2 : 3)));
    const std::size_t dots = levels.find("..");
    const std::optional<double> low =
        dots == std::string_view::npos ? std::nullopt : Number(levels.substr(0, dots));
    const std::optional<double> high =
        dots == std::string_view::npos ? std::nullopt : Number(levels.substr(dots + 2));
    if (!low || !high) return fault(Quoted(levels) + " is not a band (low..high, such as 1..2)");
    if (!(*low < *high)) return fault("the band " + std::string(levels) + " must run from low to high");
    condition.level = *low;
    condition.high = *high;
    // Cleared needs a value above low + hysteresis and below high − hysteresis. For 1..2 with
    // hyst=0.5 both bounds are 1.5, so no value clears and the trigger would stay silent after its
    // first firing until armed again.
    if (condition.kind == TriggerKind::OutOfBand && *high - *low <= 2 * condition.hysteresis)
      return fault("the band is too narrow for its hysteresis: a value never gets back inside by it");
  } else {
    return fault(std::string("expected ") + std::string(kExamples) + " (optionally with hyst=0.01)");
  }

  if (name.empty()) return fault("no channel before the condition (" + std::string(kExamples) + ")");
  const std::optional<int> channel = ChannelNamed(name, channels);
  if (!channel)
    return fault("there is no channel " + Quoted(name) + " (the channels are " + ChannelNames(channels) +
                 ")");
  condition.channel = *channel;
  return condition;
}

std::string TriggerText(const TriggerCondition& condition, const ChannelTable& channels) {
  std::string text = channels.Numbered(condition.channel).Name().toStdString();
  switch (condition.kind) {
    case TriggerKind::Above: text += ">" + NumberText(condition.level); break;
    case TriggerKind::Below: text += "<" + NumberText(condition.level); break;
    case TriggerKind::InBand:
    case TriggerKind::OutOfBand:
      text += std::string(condition.kind == TriggerKind::InBand ? " in " : " out ") +
              NumberText(condition.level) + ".." + NumberText(condition.high);
      break;
  }
  // Left out at 0, which is what the parser assumes without hyst=.
  if (condition.hysteresis > 0) text += " hyst=" + NumberText(condition.hysteresis);
  return text;
}
