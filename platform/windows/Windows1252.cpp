/*
 * Converts between Windows-1252 bytes and QString through the Win32 calls, each direction asking
 * first for the length and then filling a buffer of that size, with nullopt for a failed
 * conversion.
 */
#include "../Windows1252.h"

#include <windows.h>

namespace {
constexpr UINT kWindows1252 = 1252;
}

std::optional<QString> FromWindows1252(const QByteArray& bytes) {
  // The Win32 call returns 0 for a zero length as it does for an error, so empty input is answered
  // here and not taken for a failure.
  if (bytes.isEmpty()) return QString();
  const auto source = reinterpret_cast<LPCCH>(bytes.constData());
  const int length =
      ::MultiByteToWideChar(kWindows1252, 0, source, static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  QString text(length, Qt::Uninitialized);
  ::MultiByteToWideChar(kWindows1252, 0, source, static_cast<int>(bytes.size()),
                        reinterpret_cast<LPWSTR>(text.data()), length);
  return text;
}

std::optional<QByteArray> ToWindows1252(const QString& text) {
  if (text.isEmpty()) return QByteArray();
  const auto source = reinterpret_cast<LPCWCH>(text.utf16());
  const auto size = static_cast<int>(text.size());
  // No best fit: a character the code page lacks is a failure, not a look-alike ("₂" as "2").
  BOOL lacking = FALSE;
  const int length =
      ::WideCharToMultiByte(kWindows1252, WC_NO_BEST_FIT_CHARS, source, size, nullptr, 0, nullptr, &lacking);
  // The measuring pass already reports a lacking character, so no buffer is allocated for text
  // that cannot be converted whole.
  if (length <= 0 || lacking) return std::nullopt;
  QByteArray bytes(length, Qt::Uninitialized);
  ::WideCharToMultiByte(kWindows1252, WC_NO_BEST_FIT_CHARS, source, size, bytes.data(), length, nullptr,
                        &lacking);
  return bytes;
}
