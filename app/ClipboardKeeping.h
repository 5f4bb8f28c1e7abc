#pragma once
// Whether what the program puts on the clipboard stays there after the program ends. On X11 the
// clipboard's content lives in the program that copied it; it outlives the program only when a
// clipboard manager runs, which Qt hands the content to at exit. Windows and macOS keep the
// clipboard's content themselves. Elsewhere (Wayland, where no protocol tells whether a clipboard
// manager runs; or no window system) the answer is no, so that a question comes rather than a loss.

bool DesktopKeepsClipboard();
