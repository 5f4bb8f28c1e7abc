#pragma once
// Math channels: a name, a unit and an expression over the eight inputs and the math channels
// defined before it, worked out for every reading as the inputs are converted.
//
// The expressions are muParser's (Debian's libmuparser): it is packaged and well kept, it turns an
// expression into byte code once and evaluates it without allocating, its variables are bound by
// pointer (one array of values that each reading refills). Its operators and functions: + - * / ^,
// comparisons, && ||, c ? a : b, abs sqrt exp log (natural) ln log10 log2 sin cos tan asin acos atan sinh
// cosh tanh sign rint, min max sum avg, the constants _pi and _e; on top of them if(c, a, b). The decimal
// point is "."; "," parts a function's arguments.
//
// Channels are named in an expression as Ch1 … Ch8 (the inputs by number, whatever their names), by
// a name that is a word (letters, umlauts too, digits and "_", not starting with a digit: Vorlauf,
// Rücklauf), or by any name in square brackets ([Vorlauf Kessel 2], [Druck 1/2]). A channel stands
// for its value in its unit (°C for a channel converted to °C; volts without a unit). "−", "·" and
// "×" are taken for "-", "*" and "*".
//
// A value that is no number (a division by zero, sqrt(-1), an input that is a gap) is NaN, a gap on
// the diagrams and an empty field in the files.

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace mu {
class Parser;
}

struct MathChannel {
  QString name;
  QString unit;  // empty: a plain number
  QString expression;
  bool operator==(const MathChannel&) const = default;
};

// What is wrong with a math channel's definition: where in the expression (a character's index,
// none for the name or unit), and why, in German.
struct MathProblem {
  enum class Field { Name, Unit, Expression } field = Field::Expression;
  int position = -1;
  QString reason;
  bool operator==(const MathProblem&) const = default;
};
// "Stelle 7: es fehlt eine schließende Klammer „)“", or the reason alone.
QString MathProblemText(const MathProblem& problem);

// The math channels compiled against the inputs' names. A channel whose definition has a problem
// is still there, always a gap, so that a dialog can show the others' values while one is wrong.
class MathChannels {
 public:
  // The inputs' names as the channel table shows them, index k for channel k + 1 (an empty name is
  // no name: the input is Ch(k + 1) only).
  MathChannels(const std::array<QString, 8>& inputNames, const std::vector<MathChannel>& channels);
  ~MathChannels();
  MathChannels(const MathChannels&) = delete;
  MathChannels& operator=(const MathChannels&) = delete;

  int Count() const { return static_cast<int>(channels_.size()); }
  const std::vector<MathChannel>& Definitions() const { return channels_; }
  // Each channel's problem, in their order; none for the channels that compiled.
  const std::vector<std::optional<MathProblem>>& Problems() const { return problems_; }
  bool Valid() const;
  // The channels each one refers to, as numbers (1 to 8 the inputs, 9 on the math channels).
  const std::vector<std::vector<int>>& Sources() const { return sources_; }

  // The math channels' values for one reading of the eight channels in their units (NaN for an
  // input that is a gap): Count() values, NaN where a value is no number.
  const double* Evaluate(const std::array<double, 8>& inputs);

 private:
  std::vector<MathChannel> channels_;
  std::vector<std::optional<MathProblem>> problems_;
  std::vector<std::vector<int>> sources_;
  // The inputs' values then the math channels', where the parsers' variables point.
  std::unique_ptr<double[]> values_;
  std::vector<std::unique_ptr<mu::Parser>> parsers_;  // none for a channel with a problem
};
