#pragma once
// What a headless reading or log was asked to do.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ChannelUnit.h"
#include "CsvFormat.h"
#include "MathChannel.h"

struct ReadSettings {
  std::vector<int> channels{1, 2, 3, 4, 5, 6, 7, 8};
  DecimalStyle decimalStyle = DecimalStyle::Point;
  bool firmwareNeeded = true;     // false for the simulated box, which works without the firmware file
  bool withUnits = true;          // false for --no-units: the settings file's units are left out
  std::vector<UnitColumn> units;  // the columns in the channels' units, after the volts
  bool withMath = true;           // false for --no-math: the settings file's math channels are left out
  MathColumnsPlan math;           // the math channels' columns, after the units
};

// The network outputs asked for; empty strings for those not asked for.
struct NetworkSettings {
  std::string mqttUrl;
  std::string mqttAuth;  // a file: USER:PASSWORD on its first line
  std::string influxUrl;
  std::string influxAuth;  // a file: USER:PASSWORD (InfluxDB 1.x) or the token (2.x) on its first line

  bool Any() const { return !mqttUrl.empty() || !influxUrl.empty(); }
};

// Captures that a condition starts (--trigger), as typed; read against the channel table when the
// log starts (ReadCapturePlan), since a condition may name a channel by its name in the settings file.
struct TriggerSettings {
  std::string start;                              // --trigger
  std::string stop;                               // --until; empty without
  std::chrono::milliseconds pre{0};               // --pre
  std::optional<std::chrono::milliseconds> post;  // --post
  bool rearm = false;                             // --rearm
};

struct LogSettings : ReadSettings {
  std::string path;  // "-" is standard output; empty: no file, the rows go to the network outputs only
  std::chrono::milliseconds interval{1000};
  std::optional<std::chrono::milliseconds> duration;  // from the first row on; no end when neither is set
  std::optional<std::int64_t> count;
  std::chrono::milliseconds sync{1000};  // the longest time written rows wait for the disk; 0: every row
  NetworkSettings network;
  // With a trigger the file holds no rows of its own: each capture is a file beside it, numbered.
  std::optional<TriggerSettings> trigger;
  ChannelUnitTable channelUnits;          // the settings file's, for the conditions' channel names and units
  std::vector<MathChannel> mathChannels;  // and its math channels, which a condition may judge too
};
