/*
 * Turns the argument list into a filled CommandLine or an error text, and builds the help text
 * from the same set of options. ParseCommandLine registers an Options object with the parser,
 * parses, and hands both to ReadOptions, which reads the values back through those same option
 * objects. The helpers below it write into the CommandLine in place and return an empty string on
 * success or the first message on failure, so one bad command line gives one message. The run mode
 * is settled in steps: Read or Log first, then Listen, and last a log in a window becomes Window.
 * The checks in between test the mode as it stands at that point, so their order matters.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <vector>

#include "ChannelList.h"
#include "NetworkOutputs.h"
#include "NetworkTargets.h"
#include "Profile.h"
#include "Settle.h"
#include "TimeSpan.h"

namespace {

// Qt's own options that take a value, and those that do not. They are parsed so that they are not
// taken for unknown ones, and hidden from the help; QApplication acts on them.
const char* const kQtOptionsWithValue[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "display",
                                           "geometry",
                                           "title",
                                           "icon",
                                           "style",
                                           "stylesheet",
                                           "session",
                                           "name",
                                           "qmljsdebugger"};
const char* const kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb"};

// The program's options. A new option is one member here, one line in AddTo and its reading in
// ParseCommandLine.
struct Options {
  QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
  QCommandLineOption version{{"v", "version"}, "Show the version and exit."};
  QCommandLineOption simulate{"simulate", "Use a simulated box instead of the one on the USB bus."};
  QCommandLineOption firmware{
      "firmware",
      "Send FILE to the box as its firmware, instead of Max186_a.bin from the first "
      "of: the current directory, $XDG_DATA_HOME/morlu812/ (~/.local/share/morlu812/), "
      "morlu812/ under each of $XDG_DATA_DIRS (/usr/local/share:/usr/share).",
      "FILE"};
  // The settle time in the text comes from the constant, so the help follows when the constant
  // changes.
  QCommandLineOption read{"read",
                          QString("Without a window: send the firmware, wait %1 ms for the box's converter "
                                  "to settle, print one reading of the channels as CSV and exit. Exit "
                                  "status 1 when no box is there, or without the firmware file (except "
                                  "with --simulate).")
                              .arg(kFirmwareSettleTime.count())};
  QCommandLineOption log{
      "log",
      "Without a window (unless --window): append one CSV row per interval to FILE (\"-\" is standard "
      "output) until the duration or count is reached or the program is stopped "
      "(SIGINT, SIGTERM). SIGHUP reopens FILE. Waits for a box that is not there yet. "
      "Needs the firmware file, as --read does (not with --simulate).",
      "FILE"};
  QCommandLineOption window{"window",
                            "With --log, --mqtt or --influx: open the window as well and log from it, "
                            "the same rows on the same schedule into the same file and outputs, until "
                            "the window is closed, the duration or count is reached, or the program is "
                            "stopped (SIGINT, SIGTERM: the log ends with its summary and the program "
                            "at once). The messages and the summary go to standard error. With "
                            "--listen: the window takes the remote control's clients."};
  QCommandLineOption listen{
      "listen",
      "Without a window (unless --window): take commands in the SCPI style (*IDN?, MEAS:VOLT?, READ?, "
      "REC:STAR, REC:DATA?, SYST:ERR? ...; see the README) from TCP clients on PORT, on the loopback "
      "address unless ADDRESS is given, until the program is stopped (SIGINT, SIGTERM). Port 0 lets "
      "the system choose one; the program says where it listens on standard error.",
      "[ADDRESS:]PORT"};
  QCommandLineOption listenToken{"listen-token",
                                 "With --listen: a file whose first line is a secret token that each "
                                 "client sends as its first line, *AUTH <token>; needed off the loopback "
                                 "address.",
                                 "FILE"};
  // The default is text that goes through the same reading as a typed value: without --interval,
  // ReadTimeSpan still gets "1s" from the parser.
  QCommandLineOption interval{"interval", "With --log: time between rows, e.g. 10ms, 1s, 5min (default 1s).",
                              "TIME", "1s"};
  QCommandLineOption duration{"duration",
                              "With --log: end TIME after the first row (units ms, s, min, h, d).", "TIME"};
  QCommandLineOption count{"count", "With --log: end after N rows.", "N"};
  QCommandLineOption trigger{
      "trigger",
      "With --log FILE: log captures instead of every row, each into a file of its own beside FILE "
      "(FILE-1.csv, FILE-2.csv ... for FILE.csv, from the first number no file has yet), starting on "
      "the first row that meets CONDITION: Ch7>1.05 (rises to 1.05 or above), Ch1<0.5 (falls to 0.5 "
      "or below), Ch3 in 1..2 (enters the band, its ends included), Ch3 out 1..2 (leaves it), each "
      "optionally with hyst=0.01: once met, the condition fires again only after the value has come "
      "back by more than that. A channel by its number (Ch1 to Ch8) or by its name from the channels "
      "dialog, the levels in its unit.",
      "CONDITION"};
  QCommandLineOption until{"until",
                           "With --trigger: end each capture on the first row after its trigger that meets "
                           "CONDITION (written as for --trigger; the row is the capture's last).",
                           "CONDITION"};
  // With a default of "0", this option can be read without asking whether it was given. --post has
  // no default, because its absence means something: a capture without a set length.
  QCommandLineOption pre{"pre",
                         "With --trigger: begin each capture with the rows of TIME before its trigger, as "
                         "many as there are when it comes sooner (default 0).",
                         "TIME", "0"};
  QCommandLineOption post{"post",
                          "With --trigger: end each capture TIME after its trigger row (the rows less than "
                          "TIME after it). Without --post or --until a capture lasts until the log ends.",
                          "TIME"};
  QCommandLineOption rearm{"rearm",
                           "With --trigger: after each capture, wait for the condition to fire again and "
                           "capture again, until the log ends. Needs --post or --until."};
  QCommandLineOption channels{
      "channels", "With --read or --log: the channels, e.g. 1-8, 1,3, 2-4,7 (default 1-8).", "LIST", "1-8"};
  QCommandLineOption sync{"sync",
                          "With --log: written rows reach the disk at least this often; 0 after every row "
                          "(default 1s).",
                          "TIME", "1s"};
  QCommandLineOption mqtt{"mqtt",
                          "With --log, or alone: publish each row to an MQTT broker, one JSON message "
                          "per row on the topic (QoS 1); TOPIC/status says online or offline (retained, "
                          "with a last will), e.g. mqtt://host:1883/lab/box1, or mqtts:// for TLS with "
                          "the system's certificates.",
                          "URL"};
  QCommandLineOption mqttAuth{"mqtt-auth", "With --mqtt: a file whose first line is USER:PASSWORD.", "FILE"};
  QCommandLineOption influx{"influx",
                            "With --log, or alone: write the rows to InfluxDB in batches, at least once a "
                            "second: http[s]://host:8086/write?db=NAME (1.x) or "
                            "http[s]://host:8086/api/v2/write?org=NAME&bucket=NAME (2.x).",
                            "URL"};
  QCommandLineOption influxAuth{"influx-auth",
                                "With --influx: a file whose first line is USER:PASSWORD (1.x) or the "
                                "token (2.x).",
                                "FILE"};
  QCommandLineOption decimalComma{"decimal-comma",
                                  "With --read or --log: decimal commas and \";\" between fields, for "
                                  "spreadsheets in German settings."};
  QCommandLineOption language{"language",
                              "The window's language: de (German) or en (English). By default German "
                              "under German settings and under none (the C locale), English under any "
                              "other; LANGUAGE, then LC_ALL, LC_MESSAGES and LANG tell. Numbers keep "
                              "the decimal style of the settings.",
                              "de|en"};
  QCommandLineOption noUnits{
      "no-units",
      QStringLiteral("With --read or --log: leave out the columns in the channels' units (set in the "
                     "window's channels dialog, Ctrl+K, kept in ") +
          kSettingsFileName + QStringLiteral("), as logs without units have.")};
  QCommandLineOption noMath{
      "no-math",
      QStringLiteral("With --read or --log: leave out the math channels (expressions over the channels, set "
                     "in the window's channels dialog, kept in ") +
          kSettingsFileName + QStringLiteral("), in the file and in the network outputs.")};
  // Filled by the constructor from the two name lists above; the program's own options are
  // members, so that the reading code can refer to them.
  std::vector<QCommandLineOption> qtOptions;

  // The options that take a value. None of them is meant to be given twice: there is one firmware,
  // one log file, one broker and one InfluxDB, and a second value would silently replace the first.
  // A switch given twice says the same thing again and is taken; Qt's own options are QApplication's.
  std::vector<const QCommandLineOption*> WithValue() const {
    // The pointers lead into this object, so the list is good only as long as the Options object
    // lives. An option with a value that is left out of the list would be taken twice without a
    // message, the last value winning.
    return {&firmware, &language, &log,        &interval, &duration,    &count,   &channels, &sync, &mqtt,
            &mqttAuth, &influx,   &influxAuth, &listen,   &listenToken, &trigger, &until,    &pre,  &post};
  }

  Options() {
    // The value name is what makes the parser take the next argument along: for "-platform
    // offscreen" it takes "offscreen" as the value. Without it, that word would be left over as a
    // positional argument and be taken for the file to open.
    for (const char* name : kQtOptionsWithValue) qtOptions.emplace_back(name, QString(), "value");
    for (const char* name : kQtSwitches) qtOptions.emplace_back(name, QString());
    // Runs after both loops so that it covers the options with a value and the switches, and by
    // reference so that the flag lands on the stored option rather than on a copy.
    for (QCommandLineOption& option : qtOptions) option.setFlags(QCommandLineOption::HiddenFromHelp);
  }

  void AddTo(QCommandLineParser& parser) const {
    // Qt's options come with one dash ("-platform offscreen"); ours are accepted with one or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Operates the Morlu 8/12 USB data-acquisition box: eight analog inputs, "
        "shown live, recorded over time or one against another. Without "
        "--read, --log, --mqtt or --influx it opens its window; with --window it logs from the window.");
    parser.addOptions({help,   version,  simulate, firmware,   language,     read,       log,
                       window, interval, duration, count,      channels,     sync,       trigger,
                       until,  pre,      post,     rearm,      decimalComma, noUnits,    noMath,
                       mqtt,   mqttAuth, influx,   influxAuth, listen,       listenToken});
    // These must be registered too, since parse() fails on an option it does not know.
    for (const QCommandLineOption& option : qtOptions) parser.addOption(option);
    parser.addPositionalArgument("file",
                                 "A file to open on the window's file page: a log, a saved or copied "
                                 "recording, or a sigrok session (.sr).",
                                 "[file]");
  }
};

// The longest span taken: ten years, far inside what the clocks' nanoseconds hold.
constexpr std::chrono::milliseconds kLongestSpan = std::chrono::days(3650);

// Reads a time span option into out; an error message when it does not parse or lies outside
// least..kLongestSpan.
QString ReadTimeSpan(const QCommandLineParser& parser, const QCommandLineOption& option,
                     std::chrono::milliseconds least, std::chrono::milliseconds& out) {
  // The parser gives the option's default when the option is absent, so options with a default can
  // be read here without an isSet check first.
  const QString value = parser.value(option);
  const QString name = option.names().constFirst();
  const TimeSpanReading reading = ReadTimeSpanText(value.toStdString());
  // Only None goes on past the switch; the other faults listed return their message. The code
  // below relies on this when it dereferences the span.
  switch (reading.fault) {
    case TimeSpanFault::None: break;
    case TimeSpanFault::NotASpan:
      return QString("--%1: '%2' is not a time span (a number with ms, s, min, h or d, e.g. 10ms or 1.5s)")
          .arg(name, value);
    case TimeSpanFault::FinerThanMillisecond:
      return QString("--%1: '%2' is finer than 1 ms, the finest step").arg(name, value);
    case TimeSpanFault::TooLong: return QString("--%1: '%2' is too long (at most 3650d)").arg(name, value);
  }
  // The lower bound is the caller's: 1 ms for --interval, --duration and --post, and 0 for --sync
  // and --pre, where zero has a meaning of its own.
  if (*reading.span < least)
    return QString("--%1: '%2' is too short (at least %3 ms)").arg(name, value).arg(least.count());
  // The limit itself is taken: 3650d is 315,360,000,000 ms and passes, 3651d is 315,446,400,000 ms
  // and does not. The message is the same as for a span the text reader already found too long.
  if (*reading.span > kLongestSpan) return QString("--%1: '%2' is too long (at most 3650d)").arg(name, value);
  // Written only once the checks have passed; on an error the caller's variable keeps what it
  // held.
  out = *reading.span;
  return {};
}

// A file option followed by another option took that option for its file ("--log --simulate"):
// the file is missing, rather than named "--simulate".
QString OptionTakenForFile(const QString& option, const QString& value) {
  // A lone "-" passes, as --log takes it for standard output. An empty value passes as well,
  // because the callers have their own message for it. Any other leading dash is refused, so
  // "-a.csv" has to be written "./-a.csv".
  if (!value.startsWith('-') || value == "-") return {};
  // Both texts go in with one arg call, which fills the two places of %2 and does not look for
  // placeholders inside the inserted file name.
  return QString("--%1: FILE is missing ('%2' is an option; ./%2 names a file of that name)")
      .arg(option, value);
}

// The URLs are checked here, so that a bad one is a bad command line; the servers and the auth files
// are reached when the log starts.
QString ReadNetworkOptions(const QCommandLineParser& parser, const Options& options,
                           NetworkSettings& network) {
  if (parser.isSet(options.mqtt)) {
    network.mqttUrl = parser.value(options.mqtt).toStdString();
    // The target is filled only to find out whether the URL can be read, and is then dropped; the
    // settings keep the URL as text.
    MqttTarget target;
    if (const std::string error = ReadMqttUrl(network.mqttUrl, target); !error.empty())
      return "--mqtt: " + QString::fromStdString(error);
    network.mqttAuth = parser.value(options.mqttAuth).toStdString();
    // An empty name in the settings stands for no auth file, so a name given as empty must be
    // refused here, or the log would go on as if the option were absent.
    if (parser.isSet(options.mqttAuth) && network.mqttAuth.empty())
      return "--mqtt-auth: the file name is empty";
  }
  if (parser.isSet(options.influx)) {
    network.influxUrl = parser.value(options.influx).toStdString();
    // As for MQTT, the parsed target serves the check alone and the URL text is what is kept.
    InfluxTarget target;
    if (const std::string error = ReadInfluxUrl(network.influxUrl, target); !error.empty())
      return "--influx: " + QString::fromStdString(error);
    network.influxAuth = parser.value(options.influxAuth).toStdString();
    if (parser.isSet(options.influxAuth) && network.influxAuth.empty())
      return "--influx-auth: the file name is empty";
  }
  return {};
}

// --listen alone runs without a window; with --window in it. A headless log has an acquisition of its
// own, which the remote control does not share: with a log, the window runs both.
QString ReadListenOptions(const QCommandLineParser& parser, const Options& options, bool window,
                          CommandLine& line) {
  // Has to come before the next check, which returns without an error when --listen is absent and
  // would let a lone --listen-token pass unnoticed.
  if (parser.isSet(options.listenToken) && !parser.isSet(options.listen))
    return "--listen-token needs --listen";
  if (!parser.isSet(options.listen)) return {};
  // This and the next line depend on ReadOptions having set Read or Log already; with the mode
  // still at its default, both conflicts would go through.
  if (line.mode == RunMode::Read) return "--read and --listen exclude each other";
  if (line.mode == RunMode::Log && !window) return "--listen with --log, --mqtt or --influx needs --window";
  if (QString error = ReadListenAddress(parser.value(options.listen), line.listen); !error.isEmpty())
    return error;
  // The value is empty when --listen-token is absent. The next check tells that apart from a name
  // given as empty.
  line.listen.tokenFile = parser.value(options.listenToken).toStdString();
  if (parser.isSet(options.listenToken) && line.listen.tokenFile.empty())
    return "--listen-token: the file name is empty";
  // Can be asked only after the address has been read into line.listen above. On the loopback
  // address the token file stays optional.
  if (!ListensOnLoopback(line.listen) && line.listen.tokenFile.empty())
    return QString("--listen: %1 is not the loopback address; give --listen-token FILE")
        .arg(line.listen.address);
  // With --window the mode is left alone: it stays Window when there is no log, and stays Log when
  // there is one, until the end of ReadOptions turns it into Window.
  if (!window) line.mode = RunMode::Listen;
  return {};
}

// The conditions are read when the log starts, against the settings file's channel names.
QString ReadTriggerOptions(const QCommandLineParser& parser, const Options& options, LogSettings& log) {
  using namespace std::chrono_literals;
  // Without a trigger, log.trigger stays unset and the four options that depend on it are refused
  // by name, for example "--rearm needs --trigger".
  if (!parser.isSet(options.trigger)) {
    for (const QCommandLineOption* option : {&options.until, &options.pre, &options.post, &options.rearm})
      if (parser.isSet(*option)) return QString("--%1 needs --trigger").arg(option->names().constFirst());
    return {};
  }
  // Needs log.path, so the caller fills it first. A log to --mqtt or --influx alone fails here
  // too, since it has no file for captures to lie beside.
  if (!parser.isSet(options.log) || log.path == "-")
    return "--trigger needs --log FILE: each capture is a file beside it";
  // Gathered in a local and copied into the log settings only at the end, so a failed check leaves
  // log.trigger unset.
  TriggerSettings trigger;
  trigger.start = parser.value(options.trigger).toStdString();
  trigger.stop = parser.value(options.until).toStdString();
  // An empty stop condition stands for no --until at all, so an empty one given on purpose would
  // otherwise be dropped silently.
  if (parser.isSet(options.until) && trigger.stop.empty()) return "--until: the condition is empty";
  if (QString error = ReadTimeSpan(parser, options.pre, 0ms, trigger.pre); !error.isEmpty()) return error;
  // trigger.post is set only when the option is given, which lets the --rearm check below tell a
  // missing length from a short one.
  if (parser.isSet(options.post)) {
    std::chrono::milliseconds post{};
    if (QString error = ReadTimeSpan(parser, options.post, 1ms, post); !error.isEmpty()) return error;
    trigger.post = post;
  }
  trigger.rearm = parser.isSet(options.rearm);
  // "--trigger Ch1>1 --rearm" is refused here; with "--post 5s" or an --until condition added it
  // passes, as each capture then has an end.
  if (trigger.rearm && !trigger.post && trigger.stop.empty())
    return "--rearm needs --post or --until: a capture without an end is never followed by another";
  log.trigger = trigger;
  return {};
}

// Expects a parser that has parsed successfully. Returns at the first fault, with the fields read
// up to then already written to line, so those mean nothing when an error comes back.
QString ReadOptions(const QCommandLineParser& parser, const Options& options, CommandLine& line) {
  using namespace std::chrono_literals;
  line.help = parser.isSet(options.help);
  line.version = parser.isSet(options.version);
  line.simulate = parser.isSet(options.simulate);
  // Asked for by name, because Qt's own options have no members of their own in Options.
  line.platform = parser.value("platform");
  // Help and version end the reading before any value is checked, so "--help --count 0" still
  // shows the help instead of complaining about the count.
  if (line.help || line.version) return {};
  // An option that was not given passes, since values() then holds at most its one default.
  // "--count 5 --count 7" gives "--count is given twice", and a third one gives "3 times".
  for (const QCommandLineOption* option : options.WithValue())
    if (const qsizetype given = parser.values(*option).size(); given > 1)
      return QString("--%1 is given %2; give it once")
          .arg(option->names().constFirst(), given == 2 ? QString("twice") : QString("%1 times").arg(given));
  line.firmware = parser.value(options.firmware);
  // An empty firmware name means looking in the usual places, so a name given as empty must not
  // slip through as that.
  if (parser.isSet(options.firmware) && line.firmware.isEmpty()) return "--firmware: the file name is empty";
  if (QString error = OptionTakenForFile("firmware", line.firmware); !error.isEmpty()) return error;
  if (parser.isSet(options.language)) {
    line.language = UiLanguageNamed(parser.value(options.language));
    if (!line.language)
      return QString("--language: '%1' is not a language of the window (de or en)")
          .arg(parser.value(options.language));
  }

  // files[1] is the first argument too many, which is the one the message should name.
  if (const QStringList files = parser.positionalArguments(); files.size() > 1)
    return QString("unexpected argument '%1' (the window opens one file)").arg(files[1]);
  // value(0) yields an empty string when there is no argument, and an empty openFile means nothing
  // to open.
  line.openFile = parser.positionalArguments().value(0);
  // Must come before the mode is set: below, Log overwrites Read, so without this check "--read
  // --log a.csv" would quietly run as a log.
  for (const QCommandLineOption* option : {&options.mqtt, &options.influx, &options.log})
    if (parser.isSet(options.read) && parser.isSet(*option))
      return QString("--read and --%1 exclude each other").arg(option->names().constFirst());
  if (parser.isSet(options.mqttAuth) && !parser.isSet(options.mqtt)) return "--mqtt-auth needs --mqtt";
  if (parser.isSet(options.influxAuth) && !parser.isSet(options.influx))
    return "--influx-auth needs --influx";
  if (parser.isSet(options.read)) line.mode = RunMode::Read;
  // A network output logs on its own as well; the file is then left out.
  if (parser.isSet(options.log) || parser.isSet(options.mqtt) || parser.isSet(options.influx))
    line.mode = RunMode::Log;
  const bool window = parser.isSet(options.window);
  // Stands between the setting of Read or Log, which it checks, and the checks further down, which
  // need to know about Listen.
  if (QString error = ReadListenOptions(parser, options, window, line); !error.isEmpty()) return error;
  // By now --window has to have something to do: a log, or a remote control whose settings the
  // call above has filled in.
  if (window && line.mode != RunMode::Log && !line.listen.given)
    return "--window needs --log, --mqtt, --influx or --listen";

  // Asks for the mode rather than for --log itself, so "--mqtt URL --interval 5s" is accepted. A
  // log from the window still counts as Log at this point, while "--window --listen 5025 --count
  // 5" is in Window mode and is refused.
  for (const QCommandLineOption* option :
       {&options.interval, &options.duration, &options.count, &options.sync, &options.trigger, &options.until,
        &options.pre, &options.post, &options.rearm})
    if (parser.isSet(*option) && line.mode != RunMode::Log)
      return QString("--%1 needs --log").arg(option->names().constFirst());
  if (!line.openFile.isEmpty() && line.mode != RunMode::Window && !window)
    return QString(
               "unexpected argument '%1' (a file is opened by the window, not with --read, --log, "
               "--mqtt or --influx without --window)")
        .arg(line.openFile);
  if (parser.isSet(options.language) && line.mode != RunMode::Window && !window)
    return "--language is for the window (not with --read, --log, --mqtt or --influx without --window)";
  // Window here means a window without a log, because a log with --window still has mode Log.
  // Neither it nor Listen writes rows that these options could shape.
  for (const QCommandLineOption* option :
       {&options.channels, &options.decimalComma, &options.noUnits, &options.noMath})
    if (parser.isSet(*option) && (line.mode == RunMode::Window || line.mode == RunMode::Listen))
      return QString("--%1 needs --read or --log").arg(option->names().constFirst());

  // Read in whatever mode, as the default "1-8" is there when the option is not.
  const auto channels = ParseChannelList(parser.value(options.channels).toStdString());
  if (!channels)
    return QString("--channels: '%1' is not a list of channels 1 to 8 (e.g. 1-8, 1,3 or 2-4,7)")
        .arg(parser.value(options.channels));
  line.read.channels = *channels;
  line.read.decimalStyle = parser.isSet(options.decimalComma) ? DecimalStyle::Comma : DecimalStyle::Point;
  // A simulated box runs without the firmware file; the real one must have it.
  line.read.firmwareNeeded = !line.simulate;
  line.read.withUnits = !parser.isSet(options.noUnits);
  line.read.withMath = !parser.isSet(options.noMath);
  // The other modes are complete here, and line.log keeps its defaults for them.
  if (line.mode != RunMode::Log) return {};

  // Copies only the part that a log shares with --read (channels, decimal style, units, math) and
  // leaves the log's own fields alone. It has to follow the filling of line.read above.
  static_cast<ReadSettings&>(line.log) = line.read;
  if (QString error = ReadNetworkOptions(parser, options, line.log.network); !error.isEmpty()) return error;
  // Empty without --log, which is how a log that goes only to a network output is told from one
  // with a file.
  line.log.path = parser.value(options.log).toStdString();
  if (parser.isSet(options.log) && line.log.path.empty())
    return "--log: the file name is empty (\"-\" is standard output)";
  if (QString error = OptionTakenForFile("log", parser.value(options.log)); !error.isEmpty()) return error;
  if (QString error = ReadTimeSpan(parser, options.interval, 1ms, line.log.interval); !error.isEmpty())
    return error;
  if (QString error = ReadTimeSpan(parser, options.sync, 0ms, line.log.sync); !error.isEmpty()) return error;
  if (parser.isSet(options.duration) && parser.isSet(options.count))
    return "--duration and --count exclude each other";
  // Left unset when not given, so that the log has no time limit, rather than one of zero.
  if (parser.isSet(options.duration)) {
    std::chrono::milliseconds duration{};
    if (QString error = ReadTimeSpan(parser, options.duration, 1ms, duration); !error.isEmpty()) return error;
    line.log.duration = duration;
  }
  if (parser.isSet(options.count)) {
    bool ok = false;
    const qlonglong count = parser.value(options.count).toLongLong(&ok);
    // ok is false for text such as "ten" and for numbers too large for 64 bits; 0 and negative
    // numbers parse and are caught by the second test.
    if (!ok || count < 1)
      return QString("--count: '%1' is not a number of rows (1 or more)").arg(parser.value(options.count));
    line.log.count = count;
  }
  // Comes after log.path has been set, which the trigger check reads.
  if (QString error = ReadTriggerOptions(parser, options, line.log); !error.isEmpty()) return error;
  // The very last step, because the checks above and the early return take mode Log as the sign of
  // a log. From here on logFromWindow carries that, and CommandLine::Logs() asks for both.
  if (window) {
    line.mode = RunMode::Window;
    line.logFromWindow = true;
  }
  return {};
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  const Options options;
  QCommandLineParser parser;
  options.AddTo(parser);
  CommandLine line;
  // parse() reports a fault by its return value, where process() would print it and end the
  // program; here the caller decides what to do with the error. It skips arguments[0], the
  // program's name.
  if (!parser.parse(arguments)) {
    line.error = parser.errorText();
    return line;
  }
  // Options set before a fault stay in line, so callers have to look at error before they use the
  // other fields.
  line.error = ReadOptions(parser, options, line);
  return line;
}

// Registers the options through the same AddTo as the parsing does, so an option added there shows
// up in the help as well. Nothing is parsed here.
QString UsageText() {
  const Options options;
  QCommandLineParser parser;
  options.AddTo(parser);
  return parser.helpText() +
         "\nQt's own options (-platform, -style, -geometry, ...) are accepted as well.\n" +
         QString(
             "Rows that a network output could not deliver (a full queue of %1 rows, refused by the\n"
             "server, or unconfirmed after the last flush of %2 s at the end) are counted and said.\n")
             .arg(NetworkOutput::kDefaultQueueRows)
             .arg(NetworkOutputs::kFinishLimit.count()) +
         "Exit status: 0 done; 1 no box (--read), no firmware file, no window system, a file or pipe\n"
         "that cannot be written, another logger on the file, or a network output that cannot start\n"
         "(server unreachable, refused credentials, unreadable auth file); 2 a bad command line or a\n"
         "log file whose header differs.\n";
}
