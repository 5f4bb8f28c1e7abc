/*
 * Compiles the math channels' expressions with muParser and works out their values for each
 * reading. The constructor takes the channels in order: CheckName tests name and unit, Rewrite
 * turns channel names into aliases through Resolve, and muParser parses the result; a failure on
 * the way becomes a MathProblem and leaves the channel without a parser. The parsers read their
 * variables through pointers into values_, which holds the inputs and then the math channels.
 * Evaluate refills that array from front to back, so a channel can use the inputs and the math
 * channels before it, and a gap passes on to whatever depends on it.
 */
#include "MathChannel.h"

#include <muParser.h>

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <variant>

#include "ChannelUnit.h"

namespace {

constexpr int kInputs = 8;
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

QString Quoted(const QString& text) {
  return QCoreApplication::translate("MathChannel", "„%1“").arg(text);
}

// min and max as muParser has them pass a NaN on only where it comes first; a gap among the
// arguments is a gap.
double Minimum(const double* values, int count) {
  double result = values[0];
  // Starts at 0 although result already holds values[0], so that the first value is tested for NaN
  // too.
  for (int i = 0; i < count; ++i) {
    if (std::isnan(values[i])) return kGap;
    result = std::min(result, values[i]);
  }
  return result;
}

double Maximum(const double* values, int count) {
  double result = values[0];
  for (int i = 0; i < count; ++i) {
    if (std::isnan(values[i])) return kGap;
    result = std::max(result, values[i]);
  }
  return result;
}

// Both branches are worked out before the call, and the one not chosen is dropped even if it is
// NaN. With Ch1 at -4, if(Ch1 > 0, sqrt(Ch1), 0) gives 0, not a gap. Any condition other than zero
// counts as true, negative ones too.
double If(double condition, double then, double otherwise) {
  if (std::isnan(condition)) return kGap;
  return condition != 0.0 ? then : otherwise;
}

// The expression as muParser reads it: each channel as a variable v0 … vN (the channel's number
// less one), and for each of its bytes the index of the character it came from. muParser's names are
// ASCII bytes without spaces; the channels' names are any text, so they are resolved here and only
// the aliases reach it.
struct Rewritten {
  std::string text;
  std::vector<int> origin;  // one for each byte of text, and one for its end
  // Channel numbers counted from 1, in the order they appear; a channel used twice is listed
  // twice.
  std::vector<int> sources;
};

// Holds references, so it must not outlive the inputs' names and the channel list it was made
// from.
struct Names {
  const std::array<QString, kInputs>& inputs;
  const std::vector<MathChannel>& channels;
  int self;  // the math channel being compiled, by its index
};

// The channel's number the name refers to, or why it refers to none.
std::variant<int, QString> Resolve(const QString& name, const Names& names) {
  // The fixed input numbers are tried before any name, so a channel's name cannot take "Ch3" away
  // from input 3.
  if (IsInputNumber(name)) return name.mid(2).toInt();
  for (int input = 0; input < kInputs; ++input)
    if (names.inputs[static_cast<std::size_t>(input)] == name) return input + 1;
  for (int m = 0; m < static_cast<int>(names.channels.size()); ++m) {
    if (names.channels[static_cast<std::size_t>(m)].name != name) continue;
    // Math channels are numbered on from the inputs: index 0 is channel 9. An earlier channel that
    // has a problem of its own still resolves; its value is a gap, and so is that of the channel
    // using it.
    if (m < names.self) return kInputs + 1 + m;
    if (m == names.self)
      return QCoreApplication::translate(
                 "MathChannel",
                 "%1 ist dieser Kanal selbst: ein Kanal kann nicht aus sich selbst berechnet werden")
          .arg(Quoted(name));
    return QCoreApplication::translate(
               "MathChannel",
               "%1 wird erst nach diesem Kanal festgelegt: ein Ausdruck kann nur die Eingänge und die "
               "Rechenkanäle davor nutzen")
        .arg(Quoted(name));
  }
  return QCoreApplication::translate(
             "MathChannel",
             "%1 ist kein Kanal (die Eingänge heißen Ch1 … Ch8 oder bei ihrem Namen; ein Name mit "
             "Leerzeichen steht in eckigen Klammern: [Vorlauf Kessel])")
      .arg(Quoted(name));
}

// Walks the expression once, token by token, and stops at the first problem. "2*Ch1" becomes "2*
// v0 " with the origins 0, 1, 2, 2, 2, 2 and 5 for the end, and the sources {1}; an error muParser
// reports anywhere in the alias is thus shown at the "C".
std::variant<Rewritten, MathProblem> Rewrite(const QString& expression, const Names& names) {
  Rewritten out;
  const auto append = [&out](const std::string& bytes, int from) {
    out.text += bytes;
    out.origin.insert(out.origin.end(), bytes.size(), from);
  };
  const auto refuse = [](int position, const QString& reason) {
    return MathProblem{MathProblem::Field::Expression, position, reason};
  };
  const auto channel = [&](const QString& name, int from) -> std::optional<MathProblem> {
    const auto resolved = Resolve(name, names);
    if (const QString* reason = std::get_if<QString>(&resolved)) return refuse(from, *reason);
    const int number = std::get<int>(resolved);
    out.sources.push_back(number);
    // The spaces keep the alias from running into its neighbours: "2Ch1" is passed on as "2 v0 ",
    // two separate values that muParser can refuse as such.
    append(" v" + std::to_string(number - 1) + " ", from);
    return std::nullopt;
  };
  const auto isDigit = [&expression](int i) {
    return i < expression.size() && expression[i] >= QLatin1Char('0') && expression[i] <= QLatin1Char('9');
  };
  const auto isWord = [&expression](int i) {
    return i < expression.size() && (expression[i].isLetterOrNumber() || expression[i] == QLatin1Char('_'));
  };
  int depth = 0;
  const int size = static_cast<int>(expression.size());
  for (int i = 0; i < size;) {
    const QChar c = expression[i];
    if (isDigit(i) || (c == QLatin1Char('.') && isDigit(i + 1))) {
      // Digits and points are taken together without a check of their number, so "1.2.3" goes on
      // whole and muParser judges it.
      const int start = i;
      while (isDigit(i) || (i < size && expression[i] == QLatin1Char('.'))) ++i;
      if (i < size && (expression[i] == QLatin1Char('e') || expression[i] == QLatin1Char('E'))) {
        // The sign's length, 1 or 0. The exponent belongs to the number only if a digit follows:
        // in "1e-3" the sign is 1 and the digit at index 3 confirms it, while in "2e" the "e" is
        // left over and read as a word of its own.
        const int sign =
            i + 1 < size && (expression[i + 1] == QLatin1Char('+') || expression[i + 1] == QLatin1Char('-'));
        if (isDigit(i + 1 + sign)) {
          i += 1 + sign;
          while (isDigit(i)) ++i;
        }
      }
      for (int k = start; k < i; ++k) append(std::string(1, expression[k].toLatin1()), k);
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      const int start = i;
      while (isWord(i)) ++i;
      const QString word = expression.mid(start, i - start);
      int next = i;
      while (next < size && expression[next].isSpace()) ++next;
      // The spaces skipped in next serve this test only; i stays at the word's end, so they are
      // still copied afterwards. A letter outside ASCII gives several bytes, all with the same
      // origin.
      if ((next < size && expression[next] == QLatin1Char('(')) || word == QLatin1String("_pi") ||
          word == QLatin1String("_e")) {
        // A function or a constant: muParser's to know or to refuse.
        for (int k = start; k < i; ++k) append(QString(expression[k]).toStdString(), k);
      } else if (auto problem = channel(word, start)) {
        return *problem;
      }
    } else if (c == QLatin1Char('[')) {
      const int close = static_cast<int>(expression.indexOf(QLatin1Char(']'), i + 1));
      if (close < 0)
        return refuse(
            i, QCoreApplication::translate("MathChannel", "zur „[“ fehlt die „]“, die den Namen schließt"));
      const QString name = expression.mid(i + 1, close - i - 1).trimmed();
      if (name.isEmpty())
        return refuse(
            i, QCoreApplication::translate("MathChannel", "in den eckigen Klammern fehlt ein Kanalname"));
      // A bad name in brackets is reported at its "[", not at its first letter.
      if (auto problem = channel(name, i)) return *problem;
      i = close + 1;
    } else {
      // Parentheses are only counted here, so that a comma outside them can be told apart; whether
      // they pair up is left to muParser.
      if (c == QLatin1Char('(')) ++depth;
      if (c == QLatin1Char(')')) --depth;
      if (c == QLatin1Char(',') && depth <= 0)
        return refuse(i, QCoreApplication::translate(
                             "MathChannel",
                             "ein Komma trennt nur die Argumente einer Funktion (der Dezimalpunkt ist „.“)"));
      // Stays 0 for a character that has no ASCII counterpart here. Tabs and other white space
      // become a plain blank, and each character gives exactly one byte.
      char byte = 0;
      if (c == QChar(0x2212))
        byte = '-';
      else if (c == QChar(0x00B7) || c == QChar(0x00D7))
        byte = '*';
      else if (c.isSpace())
        byte = ' ';
      else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
        byte = static_cast<char>(c.unicode());
      if (byte == 0)
        return refuse(i, QCoreApplication::translate("MathChannel", "%1 gehört nicht in einen Ausdruck")
                             .arg(Quoted(QString(c))));
      append(std::string(1, byte), i);
      ++i;
    }
  }
  // The entry for the end makes origin one longer than text, so an error behind the last byte has
  // a position too, and origin is not empty even for an empty text.
  out.origin.push_back(size);
  return out;
}

// What muParser found wrong, as what was expected there.
QString ParserReason(const mu::ParserError& error) {
  QString token = QString::fromStdString(error.GetToken()).trimmed();
  // Cuts the token at its first blank. Without one indexOf gives -1, for which left returns the
  // whole token.
  token = token.left(static_cast<int>(token.indexOf(QLatin1Char(' '))));
  switch (error.GetCode()) {
    case mu::ecUNEXPECTED_EOF:
      return QCoreApplication::translate("MathChannel", "der Ausdruck endet, wo noch ein Wert erwartet wird");
    case mu::ecMISSING_PARENS:
      return QCoreApplication::translate("MathChannel", "es fehlt eine schließende Klammer „)“");
    case mu::ecUNEXPECTED_PARENS:
      return QCoreApplication::translate(
          "MathChannel", "hier wird keine Klammer erwartet, sondern ein Wert oder ein Operator");
    case mu::ecUNEXPECTED_OPERATOR:
      return QCoreApplication::translate("MathChannel", "unerwarteter Operator %1: erwartet wird ein Wert")
          .arg(Quoted(token));
    case mu::ecUNEXPECTED_VAL:
    case mu::ecUNEXPECTED_VAR:
    case mu::ecUNEXPECTED_FUN:
    case mu::ecUNEXPECTED_ARG:
      return QCoreApplication::translate("MathChannel", "erwartet wird ein Operator zwischen zwei Werten");
    case mu::ecUNEXPECTED_ARG_SEP:
      return QCoreApplication::translate(
          "MathChannel", "ein Komma trennt nur die Argumente einer Funktion (der Dezimalpunkt ist „.“)");
    case mu::ecTOO_MANY_PARAMS:
      return QCoreApplication::translate("MathChannel", "zu viele Argumente für %1").arg(Quoted(token));
    case mu::ecTOO_FEW_PARAMS:
      return QCoreApplication::translate("MathChannel", "zu wenige Argumente für %1").arg(Quoted(token));
    case mu::ecUNASSIGNABLE_TOKEN:
      return QCoreApplication::translate("MathChannel", "%1 ist weder Zahl, Operator, Funktion noch Kanal")
          .arg(Quoted(token));
    case mu::ecUNEXPECTED_CONDITIONAL:
      return QCoreApplication::translate("MathChannel", "hier wird kein „?“ erwartet");
    case mu::ecMISSING_ELSE_CLAUSE:
      return QCoreApplication::translate("MathChannel", "zum „?“ fehlt der Teil nach „:“");
    case mu::ecMISPLACED_COLON: return QCoreApplication::translate("MathChannel", "ein „:“ ohne „?“ davor");
    default:
      return QCoreApplication::translate("MathChannel", "der Ausdruck ist ungültig (%1)")
          .arg(QString::fromStdString(error.GetMsg()));
  }
}

// Returns the first problem found, or nothing. The tests on the text come before those for
// duplicates, so a name is compared with others only once it is well formed.
std::optional<MathProblem> CheckName(const MathChannel& channel, const Names& names) {
  const auto name = [](const QString& reason) { return MathProblem{MathProblem::Field::Name, -1, reason}; };
  if (channel.name.trimmed().isEmpty())
    return name(QCoreApplication::translate("MathChannel", "der Rechenkanal braucht einen Namen"));
  if (channel.name != channel.name.trimmed())
    return name(QCoreApplication::translate("MathChannel",
                                            "der Name darf nicht mit Leerzeichen beginnen oder enden"));
  // The 1.0 and 0.0 are constants because a math channel has no conversion of its own to check. A
  // problem in any field but the unit is shown at the name.
  if (auto problem = CheckChannelUnit({channel.name, channel.unit, 1.0, 0.0}))
    return MathProblem{
        problem->field == ChannelField::Unit ? MathProblem::Field::Unit : MathProblem::Field::Name, -1,
        problem->reason};
  if (IsInputNumber(channel.name))
    return name(QCoreApplication::translate("MathChannel", "Ch1 … Ch8 heißen die Eingänge"));
  if (channel.name.contains(QLatin1Char('[')) || channel.name.contains(QLatin1Char(']')))
    return name(QCoreApplication::translate(
        "MathChannel",
        "der Name darf keine eckigen Klammern enthalten (sie umschließen Namen in Ausdrücken)"));
  for (int input = 0; input < kInputs; ++input)
    if (names.inputs[static_cast<std::size_t>(input)] == channel.name)
      return name(QCoreApplication::translate("MathChannel", "den Namen %1 trägt schon Kanal %2")
                      .arg(Quoted(channel.name))
                      .arg(input + 1));
  // Looks at the channels before this one only, so of two with the same name the later one gets
  // the problem and the earlier one keeps working.
  for (int m = 0; m < names.self; ++m)
    if (names.channels[static_cast<std::size_t>(m)].name == channel.name)
      return name(QCoreApplication::translate("MathChannel", "den Namen %1 trägt schon Kanal %2")
                      .arg(Quoted(channel.name))
                      .arg(kInputs + 1 + m));
  return std::nullopt;
}

}  // namespace

QString MathProblemText(const MathProblem& problem) {
  if (problem.position < 0) return problem.reason;
  // The number is put in before the reason, so a "%1" in a quoted channel name is not taken for a
  // place to fill. The index 6 is shown as "Stelle 7".
  return QCoreApplication::translate("MathChannel", "Stelle %1: %2")
      .arg(problem.position + 1)
      .arg(problem.reason);
}

// The array gets its full size at once and must not be moved or resized afterwards, since the
// parsers keep addresses inside it. It starts as all gaps, and the trial evaluations below run on
// those.
MathChannels::MathChannels(const std::array<QString, 8>& inputNames, const std::vector<MathChannel>& channels)
    : channels_(channels), values_(new double[static_cast<std::size_t>(kInputs) + channels.size()]) {
  for (std::size_t k = 0; k < kInputs + channels.size(); ++k) values_[k] = kGap;
  for (int m = 0; m < Count(); ++m) {
    const Names names{inputNames, channels_, m};
    const MathChannel& channel = channels_[static_cast<std::size_t>(m)];
    std::optional<MathProblem> problem = CheckName(channel, names);
    std::unique_ptr<mu::Parser> parser;
    std::vector<int> sources;
    if (!problem && channel.expression.trimmed().isEmpty())
      problem = MathProblem{MathProblem::Field::Expression, -1,
                            QCoreApplication::translate("MathChannel", "der Ausdruck fehlt")};
    if (!problem) {
      auto rewritten = Rewrite(channel.expression, names);
      if (auto* refused = std::get_if<MathProblem>(&rewritten)) {
        problem = *refused;
      } else {
        const Rewritten& text = std::get<Rewritten>(rewritten);
        parser = std::make_unique<mu::Parser>();
        try {
          // Defines the aliases that Resolve can hand out for this channel: v0 to v7 for the first
          // math channel, v0 to v8 for the second.
          for (int k = 0; k < kInputs + m; ++k) parser->DefineVar("v" + std::to_string(k), &values_[k]);
          parser->DefineFun("min", Minimum);
          parser->DefineFun("max", Maximum);
          parser->DefineFun("if", If);
          parser->SetExpr(text.text);
          parser->Eval();  // parses it, and turns it into byte code
          // Eval returns one value even if commas left several results; such an expression is
          // refused here, with the position set to the end of the text.
          if (parser->GetNumResults() != 1)
            throw mu::ParserError(mu::ecUNEXPECTED_ARG_SEP, static_cast<int>(text.text.size()), "");
          sources = text.sources;
        } catch (const mu::ParserError& error) {
          // Brings a position outside the text, such as -1, back into the range of origin before
          // it is used as an index.
          const int at = std::clamp(error.GetPos(), 0, static_cast<int>(text.origin.size()) - 1);
          int position = text.origin[static_cast<std::size_t>(at)];
          // muParser places a missing ":" at the start; its "?" is where it is missing.
          if (error.GetCode() == mu::ecMISSING_ELSE_CLAUSE)
            position = static_cast<int>(channel.expression.lastIndexOf(QLatin1Char('?')));
          problem = MathProblem{MathProblem::Field::Expression, position, ParserReason(error)};
          // The missing parser is what marks the channel as a gap for Evaluate. Its sources are
          // empty as well, because they are copied only after a successful Eval.
          parser.reset();
        }
      }
    }
    // The three lists grow together, with or without a problem, so index m means the same channel
    // in each.
    problems_.push_back(problem);
    sources_.push_back(sources);
    parsers_.push_back(std::move(parser));
  }
}

// Defined here because the header only declares mu::Parser, and destroying the parsers needs the
// complete type.
MathChannels::~MathChannels() = default;

bool MathChannels::Valid() const {
  for (const auto& problem : problems_)
    if (problem) return false;
  return true;
}

// Not for use by two threads on one object: the inputs and results share values_. The returned
// pointer leads into it, so the next call overwrites what it shows.
const double* MathChannels::Evaluate(const std::array<double, 8>& inputs) {
  for (int k = 0; k < kInputs; ++k) values_[k] = inputs[static_cast<std::size_t>(k)];
  // The order matters: a channel's sources lie before it and already hold this reading's values.
  for (std::size_t m = 0; m < parsers_.size(); ++m) {
    double value = kGap;
    mu::Parser* parser = parsers_[m].get();
    // A channel that is a gap makes one of whatever uses it, comparisons too (NaN > 0 is false).
    for (const int source : sources_[m])
      if (std::isnan(values_[static_cast<std::size_t>(source - 1)])) parser = nullptr;
    if (parser) {
      try {
        value = parser->Eval();
      } catch (const mu::ParserError&) {
        value = kGap;
      }
    }
    // An infinite result such as 1/0 is turned into a gap here, before later channels read it;
    // otherwise 1 divided by it would give them a plausible 0.
    values_[kInputs + m] = std::isfinite(value) ? value : kGap;
  }
  return values_.get() + kInputs;
}
