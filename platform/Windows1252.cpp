/*
 * Converts whole texts to and from Windows-1252 through Qt's codecs, giving nothing rather than a
 * partly converted text.
 */
#include "Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

std::optional<QString> FromWindows1252(const QByteArray& bytes) {
  // Stateless, since each call gets the whole text: an incomplete sequence counts as an error at
  // once.
  QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) return std::nullopt;  // a Qt built without ICU
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<QByteArray> ToWindows1252(const QString& text) {
  QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
  if (!encoder.isValid()) return std::nullopt;
  QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}
