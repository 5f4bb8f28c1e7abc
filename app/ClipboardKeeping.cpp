#include "ClipboardKeeping.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Whether a client owns the CLIPBOARD_MANAGER selection, as a freedesktop.org clipboard manager
// does; Qt's xcb plugin hands its clipboard to that owner when the program ends.
bool ClipboardManagerRuns(xcb_connection_t* connection) {
  static constexpr char kName[] = "CLIPBOARD_MANAGER";
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;  // no client has ever named it
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
      &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace
#endif

bool DesktopKeepsClipboard() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("windows") || platform == QLatin1String("cocoa")) return true;
#if QT_CONFIG(xcb)
  // The offscreen platform may answer for X11 too, without a connection of its own.
  if (platform != QLatin1String("xcb")) return false;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->connection()) return ClipboardManagerRuns(x11->connection());
#endif
  return false;
}
