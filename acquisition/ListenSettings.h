#pragma once
// --listen [ADDRESS:]PORT and --listen-token FILE: where the remote control takes its clients.

#include <QString>
#include <cstdint>
#include <string>

struct ListenSettings {
  bool given = false;
  QString address;         // empty for the loopback address
  std::uint16_t port = 0;  // 0 lets the system choose one; the program says which
  std::string tokenFile;   // the secret's file; needed off the loopback address
};

// Reads "5025", "127.0.0.1:5025", "[::1]:5025" or "0.0.0.0:5025" into settings; why not, in English.
QString ReadListenAddress(const QString& text, ListenSettings& settings);
// Whether the address is the loopback address (or none, which means it).
bool ListensOnLoopback(const ListenSettings& settings);
