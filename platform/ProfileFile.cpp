#include "ProfileFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <ostream>
#include <string>

#include "FileErrorText.h"
#include "RegularFile.h"
#include "Windows1252.h"

namespace {

// In the window's language, as the file errors within it are.
void Say(std::ostream& messages, const QString& path, const QString& what) {
  messages << QCoreApplication::translate(
                  "ProfileFile", "morlu812: Einstellungsdatei %1 %2; es gelten die Voreinstellungen.")
                  .arg(path, what)
                  .toStdString()
           << '\n';
}

std::string Text(const QString& text) {
  return text.toStdString();
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

std::string WhyNotRead(const RegularFileContents& file) {
  using Outcome = RegularFileContents::Outcome;
  switch (file.outcome) {
    case Outcome::Loaded:
    case Outcome::Missing: return {};
    case Outcome::NotAFile:
      return Text(QCoreApplication::translate("ProfileFile", "ist keine Datei, sondern %1")
                      .arg(Text(FileKindText(file.fileType))));
    case Outcome::OpenError:
      return Text(QCoreApplication::translate("ProfileFile", "kann nicht geöffnet werden: %1")
                      .arg(Text(FileErrorText(file.errorNumber))));
    case Outcome::TooLarge:
      return Text(QCoreApplication::translate(
                      "ProfileFile", "ist zu groß: %1 Bytes, eine Einstellungsdatei hat höchstens %2")
                      .arg(file.fileSize)
                      .arg(kLongestProfileFile));
    case Outcome::ReadError:
      return Text(QCoreApplication::translate("ProfileFile", "kann nicht gelesen werden: %1")
                      .arg(Text(FileErrorText(file.errorNumber))));
  }
  return {};
}

}  // namespace

ProfileText DecodeProfileText(const QByteArray& bytes) {
  ProfileText decoded;
  // Only a byte order mark tells UTF-16 and UTF-32 (and marks UTF-8 for some editors).
  if (const auto unicode = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*unicode);  // takes the mark off
    decoded.codec = QStringConverter::nameForEncoding(*unicode);
    decoded.byteOrderMark = true;
    decoded.text = decoder.decode(bytes);
    // Qt's UTF-16 decoder lets a lone surrogate or a byte left over pass without an error.
    const qsizetype unitBytes = decoded.codec.startsWith("UTF-16")   ? 2
                                : decoded.codec.startsWith("UTF-32") ? 4
                                                                     : 1;
    if (decoder.hasError() || bytes.size() % unitBytes != 0 || !decoded.text.isValidUtf16()) {
      decoded.text.clear();
      decoded.problem =
          Text(QCoreApplication::translate(
                   "ProfileFile", "beginnt mit der Byte-Order-Mark von %1, ist aber kein gültiges %1")
                   .arg(QString::fromLatin1(decoded.codec)));
    }
    return decoded;
  }
  // No text has NUL bytes; UTF-16 without its mark has one in every other byte.
  if (bytes.contains('\0')) {
    decoded.problem = Text(QCoreApplication::translate(
        "ProfileFile", "enthält Nullbytes und ist keine Textdatei (UTF-16 ohne Byte-Order-Mark?)"));
    return decoded;
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  decoded.text = utf8.decode(bytes);
  if (!utf8.hasError()) return decoded;
  // Not UTF-8: a file from Windows, in its code page. Latin-1 would turn the bytes 80 to 9F (€, „, “, –)
  // into control characters.
  std::optional<QString> windows = FromWindows1252(bytes);
  if (!windows) {
    decoded.text.clear();
    decoded.problem = Text(QCoreApplication::translate(
        "ProfileFile", "ist kein UTF-8, und dieses Qt kann Windows-1252 nicht lesen (ohne ICU gebaut)"));
    return decoded;
  }
  decoded.codec = "windows-1252";
  decoded.text = *std::move(windows);
  return decoded;
}

QByteArray EncodeProfileText(const ProfileText& text) {
  std::optional<QByteArray> bytes;
  if (text.codec == "windows-1252") {
    bytes = ToWindows1252(text.text);
  } else {
    const auto flags =
        text.byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    QStringEncoder encoder(text.codec.constData(), flags);
    if (QByteArray encoded = encoder.encode(text.text); encoder.isValid() && !encoder.hasError())
      bytes = encoded;
  }
  // Bytes that would read back as another text go as UTF-8: a character the code page lacks, or a
  // Windows-1252 file whose only bytes that are no UTF-8 were replaced, leaving some ("Ã©") that are.
  if (bytes && DecodeProfileText(*bytes).text == text.text) return *bytes;
  return text.text.toUtf8();
}

std::optional<ProfileText> ReadProfileText(const QString& path, std::string& why) {
  const RegularFileContents file =
      ReadRegularFile(std::filesystem::path(path.toStdU16String()), kLongestProfileFile);
  why = WhyNotRead(file);
  if (file.outcome != RegularFileContents::Outcome::Loaded) return std::nullopt;
  ProfileText text = DecodeProfileText(QByteArray::fromStdString(file.bytes));
  if (!text.problem.empty()) {
    why = text.problem;
    return std::nullopt;
  }
  return text;
}

std::optional<ProfileText> ReadProfileText(const QString& path, std::ostream& messages) {
  std::string why;
  std::optional<ProfileText> text = ReadProfileText(path, why);
  if (!why.empty()) Say(messages, path, Text(why));
  if (text && text->codec == "windows-1252")
    messages << QCoreApplication::translate(
                    "ProfileFile",
                    "morlu812: Einstellungsdatei %1 ist kein UTF-8 und wird als Windows-1252 gelesen, "
                    "wie ein Windows-Editor sie speichert.")
                    .arg(path)
                    .toStdString()
             << '\n';
  return text;
}
