#!/usr/bin/env bash
# The Windows build's tests (build-windows/, from scripts/windows.sh) under wine64, in a fresh wine
# prefix that goes at the end: the offscreen platform with the fonts in one folder, the DLLs found
# through WINEPATH, wine's crash debugger off. Extra arguments go to CTest.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build_dir=${1:?usage: windows-tests.sh BUILD_DIR [ctest options]}
shift
cache=${MORLU812_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morlu812-windows}
qt=$cache/qt6-mingw-w64
host=x86_64-w64-mingw32

windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
registry_text() { local t=${1//\\/\\\\}; echo "${t//\"/\\\"}"; }

# The locale comes from LANG alone (the tests that need another set it), as wine reads LC_ALL first.
unset LC_ALL LC_MESSAGES LC_NUMERIC LC_CTYPE LANGUAGE
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/morlu812-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1

# Offscreen Qt draws text only with QT_QPA_FONTDIR naming one folder that holds the fonts.
fonts=$WINEPREFIX/fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/liberation2/*.ttf "$fonts/"

# Qt's regular-expression JIT is off, as the program switches it off on Windows (QtRuntimeOptions.h):
# the test programs, which have mains of their own, and their threads that Qt did not start as well.
dll_dirs="$(windows_path "$cache/prefix/bin");$(windows_path "$qt/bin");$(windows_path /usr/$host/lib)"
dll_dirs+=";$(windows_path /usr/lib/gcc/$host/12-posix)"
cat >"$WINEPREFIX/morlu812.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]
"Auto"="0"
"Debugger"=""

[HKEY_CURRENT_USER\\Environment]
"QT_QPA_FONTDIR"="$(registry_text "$(windows_path "$fonts")")"
"QT_PLUGIN_PATH"="$(registry_text "$(windows_path "$qt/plugins")")"
"PATH"="$(registry_text "$dll_dirs")"
"QT_ENABLE_REGEXP_JIT"="0"
REG
wine regedit "$(windows_path "$WINEPREFIX/morlu812.reg")" >/dev/null 2>&1
wineserver -w

# The wine server stays up for the whole run, so that each test does not start one of its own; and
# its services start now, outside any test's output: started by a test, they would hold its pipe
# open and CTest would wait for its end until it gives up.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

# Left out under wine, each group with its reason. Suites that are POSIX's own (FIFOs, signals, Unix
# sockets, the servers of the network outputs, the emulated USB bus, the Debian package) are not
# built for Windows at all (tests/*/CMakeLists.txt).
left_out=(
  # Switch the process locale by its POSIX name (de_DE.UTF-8, ps_AF.UTF-8), which the C runtime has not.
  '^ProcessLocales/NumberFormat\..*/(de_DE|ps_AF)'
  # The C session's window in German: Windows has no C locale, and wine makes LANG=C an English one.
  '^Translations\.InstalledWhateverTheSessionsSettings \(C  x1\)'
  # Text drawn at twice the resolution: wine's font rasteriser puts some pixels elsewhere.
  '^RatiosTurnsAndCells/CanvasTextTest\.'
  # Mode bits that keep the owner out, a 4 GiB sparse file, symbolic links to /dev/zero, the XDG places.
  '^ProfileTest\.(UnreadableFile|HugeFiles)' '^DeviceLinkTest\.FirmwareFile' '^FirmwarePlacesTest\.'
  # A deleted file's link count, which the C runtime's fstat does not give.
  '^AppendFileTest\.FollowGoesOnInTheFileAtThePath'
  # sigrok-cli, which reads the sessions back, is Debian's Linux program.
  '^SigrokSession\.(WrittenIsWhatSigrokCliReads|ChannelNamesAreDistinct)' '^FilePageTest\.(ALogWithAGapIsSaved|ASavedSessionNames)'
  # Records on the real clock and expects its rows at their times, which a loaded wine does not keep.
  '^TimePageTest\.RecordsTheBoxReadingsAndCopiesAllEightChannels'
)
exclude=$(IFS='|'; echo "${left_out[*]}")
# The suites that run in a locale of their own (LANG in their environment, CTest's label own_locale):
# wine takes a process's locale from LANG and writes it into the prefix's registry (HKCU\Control
# Panel\International, where Windows keeps the user's regional format), which every process of the
# prefix reads, so that two processes in different locales at once mix them up. They run one at a
# time after the others.
# A test is run again once when it fails: under wine a process now and then fails to start
# ("ShellExecuteEx failed"), which says nothing of the program. A test that fails twice fails the run.
# The save dialog's walk through its list and type box: beside a full parallel run its process now and
# then ends without a word under wine (twice in a row, never alone), so it runs after the others, alone.
alone='^SaveRecordingTest\.EachSaveDialogTakesTheTypedNameAndItsType$'
ctest --test-dir "$build_dir" --output-on-failure --parallel "${MORLU812_WINDOWS_JOBS:-$(nproc)}" \
  -E "$exclude|$alone" -LE own_locale --repeat until-pass:2 "$@"
ctest --test-dir "$build_dir" --output-on-failure -E "$exclude" -L own_locale --repeat until-pass:2 "$@"
ctest --test-dir "$build_dir" --output-on-failure -R "$alone" --repeat until-pass:2 "$@"

# The installer: installed silently, the installed program reads the simulated box once from the
# Start menu's target, and the uninstaller takes everything away again, its registry entry too.
shopt -s nullglob
installers=("$build_dir"/morlu812-*-setup.exe)
[ ${#installers[@]} -eq 1 ] || exit 0
echo "Installer check: ${installers[0]##*/}"
program_files=$WINEPREFIX/drive_c/Program\ Files/morlu812
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Morlu\ 8-12\ USB
# Without the build's DLL folders in PATH and its plugin folder: the installed program has to bring its own.
wine reg delete 'HKCU\Environment' /v PATH /f </dev/null >/dev/null 2>&1
wine reg delete 'HKCU\Environment' /v QT_PLUGIN_PATH /f </dev/null >/dev/null 2>&1
wine "$(windows_path "${installers[0]}")" /S </dev/null
[ -x "$program_files/morlu812.exe" ] || { echo "error: the installer left no morlu812.exe" >&2; exit 1; }
ls "$menu"
read=$(wine "C:\\Program Files\\morlu812\\morlu812.exe" --simulate --read </dev/null 2>/dev/null | tr -d '\r')
echo "$read"
[[ $(echo "$read" | head -n 1) == utc,t/s,Ch1/V,* ]] && [ "$(echo "$read" | wc -l)" -eq 2 ] ||
  { echo "error: the installed program did not read the simulated box" >&2; exit 1; }
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\morlu812' /v DisplayVersion </dev/null
wine "C:\\Program Files\\morlu812\\uninstall.exe" /S </dev/null
# The uninstaller copies itself away and goes on from there: its end is the folder's.
for _ in $(seq 60); do [ -e "$program_files" ] || break; sleep 0.5; done
[ ! -e "$program_files" ] && [ ! -e "$menu" ] || { echo "error: the uninstaller left files behind" >&2; exit 1; }
! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\morlu812' </dev/null >/dev/null 2>&1 ||
  { echo "error: the uninstaller left its registry entry" >&2; exit 1; }
echo "Installed, ran and uninstalled."
