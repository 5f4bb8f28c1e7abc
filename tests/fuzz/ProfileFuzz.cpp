// The settings file: any bytes in its place give the live view's period and the channels' names and
// units, or the defaults with a message, never undefined behaviour. What the channel dialog's OK
// writes into such a file reads back as written, and leaves the file's other settings as they were;
// a file whose bytes are no text is not written over.

#include <sstream>
#include <string_view>

#include "ChannelUnits.h"
#include "FuzzSupport.h"
#include "Profile.h"
#include "ProfileFile.h"

namespace {

const QString kPeriodSection = QStringLiteral("Morlu812");
const QString kPeriodKey = QStringLiteral("Timer1");

// The table written, then read again from the file.
void WriteAndReadBack(const ChannelUnitTable& table, const QString& path, int period) {
  std::ostringstream messages;
  Require(!WriteChannelUnits(table, path), "the channels written into a file that could be read");
  const ChannelUnitsReading back = ReadChannelUnits(path, messages);
  Require(back.problem.isEmpty() && back.table == table, "the channels read back as written");
  Require(ReadSettingsInt(kPeriodSection, kPeriodKey, -1, path, messages) == period,
          "the live view's period stays");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The file's text, in whatever encoding it came, is the same text once written back.
  const ProfileText decoded = DecodeProfileText(QByteArray(bytes.data(), static_cast<qsizetype>(size)));
  if (decoded.problem.empty())
    Require(DecodeProfileText(EncodeProfileText(decoded)).text == decoded.text, "the text written back");

  const QString path = ScratchFile("MORLU812.INI", bytes);
  std::ostringstream messages;
  // Bytes the reader takes for no text (NUL bytes, a byte order mark they do not fit) count as a file
  // that cannot be read: the defaults, and OK does not write over it.
  if (std::string why; !ReadProfileText(path, why)) {
    Require(!why.empty(), "a file that is there and not read is said");
    Require(ReadSettingsInt(kPeriodSection, kPeriodKey, -1, path, messages) == -1 &&
                ReadChannelUnits(path, messages).table == ChannelUnitTable{},
            "a file not read gives the defaults");
    Require(WriteChannelUnits(ChannelUnitTable{}, path).has_value(), "a file not read is not written over");
    return 0;
  }
  const int period = ReadSettingsInt(kPeriodSection, kPeriodKey, -1, path, messages);
  const ChannelUnitsReading reading = ReadChannelUnits(path, messages);
  if (!reading.problem.isEmpty()) {
    Require(reading.table == ChannelUnitTable{}, "a damaged section is no names and units at all");
    Require(!messages.str().empty(), "a damaged section is said");
  }
  // OK with the table as read, then with a channel set anew.
  WriteAndReadBack(reading.table, path, period);
  ChannelUnitTable changed = reading.table;
  changed[2] = ChannelUnit{QStringLiteral("Vorlauf"), QStringLiteral("°C"), 100.0, -0.5};
  WriteAndReadBack(changed, path, period);
  return 0;
}
