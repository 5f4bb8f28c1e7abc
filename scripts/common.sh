# Shared by ./run, ./test and .ci/run: install what is missing, then configure and build.
# Sourced, not run.

# Debian 12 packages the project needs to build, test and run.
MORLU812_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev libusb-1.0-0-dev libxcb1-dev
  qt6-translations-l10n                      # Qt's own dialogs and key names in the window's language
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools  # lupdate and lrelease: the window's translations
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  umockdev libumockdev-dev
  libmosquitto-dev                           # --mqtt (Qt Network, for --influx, comes with qt6-base-dev)
  mosquitto mosquitto-clients influxdb       # the servers the network outputs are tested against
  libqcustomplot-dev
  libmuparser-dev                            # the math channels' expressions
  libzip-dev sigrok-cli                      # sigrok session files, and the check that sigrok reads ours
  python3-pandas                             # the baseline of kept_file_bench
  python3-pyvisa-py                          # a client of the remote control in its tests
  clang-format
  locales
  librsvg2-bin help2man                      # the icon's PNG sizes and the manual page, at build time
  desktop-file-utils appstream dpkg-dev file # checks of the installed files and the Debian package
)

# What scripts/fuzz.sh adds: clang with its libFuzzer and sanitizer runtimes.
MORLU812_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Process locales the tests switch to: German (decimal comma), English (a comma between thousands)
# and one whose decimal separator takes more than one byte (U+066B).
MORLU812_TEST_LOCALES=(de_DE.UTF-8 en_US.UTF-8 ps_AF.UTF-8)

morlu812_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Fills the caller's array `sudo` with what runs a command as root: nothing when we are root, else
# sudo. Fails with a message when neither is available; $1 names what is missing, the rest lists it.
root_prefix() {
  sudo=()
  [ "$(id -u)" -eq 0 ] && return 0
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
    return 0
  fi
  echo "error: these $1 are missing and neither root nor sudo is available: ${*:2}" >&2
  return 1
}

# Installs the packages that are not there yet; silent when nothing is missing.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo
  root_prefix packages "${missing[@]}" || return 1
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Generates the named locales (NAME.UTF-8) that are not there yet; silent when none is missing.
# They go into /etc/locale.gen, so that a later locale-gen (e.g. on an upgrade) keeps them.
ensure_locales() {
  local missing=() name
  for name in "$@"; do
    # locale -a spells de_DE.UTF-8 as de_DE.utf8.
    locale -a 2>/dev/null | grep -qxF "${name%%.*}.utf8" || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Generating missing locales: ${missing[*]}" >&2
  local sudo
  root_prefix locales "${missing[@]}" || return 1
  for name in "${missing[@]}"; do
    if grep -qxF "# $name UTF-8" /etc/locale.gen 2>/dev/null; then
      "${sudo[@]}" sed -i "s/^# $name UTF-8\$/$name UTF-8/" /etc/locale.gen
    elif ! grep -qxF "$name UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$name UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${sudo[@]}" locale-gen >/dev/null
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$morlu812_root" -B "$morlu812_root/$dir" "$@" >/dev/null &&
    cmake --build "$morlu812_root/$dir" --parallel "$(nproc)" -- --no-print-directory -s
}
