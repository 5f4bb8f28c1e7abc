#!/usr/bin/env bash
# The Windows build: cross-builds the dependencies from Debian's source packages into a cache, then
# the program and its tests with mingw-w64 into build-windows/, makes the installer
# (build-windows/morlu812-VERSION-setup.exe) and runs the tests under wine64, the installer's too.
#
#   scripts/windows.sh            # dependencies (once), build, tests under wine
#   scripts/windows.sh build      # dependencies (once), build and installer only
#   scripts/windows.sh dependencies
#
# MORLU812_WINDOWS_CACHE   where the sources and the cross-built libraries are kept
#                          (default: ${XDG_CACHE_HOME:-~/.cache}/morlu812-windows)
# MORLU812_QT_MINGW        a relocatable Qt for mingw-w64 as a .tar.xz (qt6-mingw-w64/ inside) or
#                          an unpacked folder; without one, qtbase is built from Debian's qt6-base source
#                          (about a quarter of an hour on eight cores)
# MORLU812_WINDOWS_JOBS    parallel jobs (default: nproc)
set -euo pipefail
source "$(dirname "$0")/common.sh"

# What the cross build needs on top of the Linux build's packages (the host Qt's moc, rcc and lrelease
# generate code for either side).
MORLU812_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  libz-mingw-w64-dev                # zlib for libzip, and its zlib1.dll
  wine wine64                       # the tests
  nsis                              # the installer
  qt6-translations-l10n             # Qt's German and English catalogues, for the installer
  dpkg-dev autoconf automake libtool ninja-build xz-utils
  fonts-dejavu-core fonts-liberation2
)

cache=${MORLU812_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morlu812-windows}
jobs=${MORLU812_WINDOWS_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
prefix=$cache/prefix          # libusb, libzip, mosquitto, muParser, googletest for Windows
build_dir=$morlu812_root/build-windows

mkdir -p "$cache/src" "$prefix"

# Debian's source packages through a private sources list, so that the system's apt set-up stays as it is.
apt_private() {
  local state=$cache/apt
  mkdir -p "$state/lists/partial"
  if [ ! -f "$state/sources.list" ]; then
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
      >"$state/sources.list"
  fi
  local options=(-o "Dir::Etc::SourceList=$state/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$state/lists" -o Dir::Cache="$state/cache" -qq)
  if [ -z "$(ls "$state/lists" 2>/dev/null | grep -v partial)" ]; then apt-get "${options[@]}" update; fi
  apt-get "${options[@]}" "$@"
}

# source_tree PACKAGE: unpacks Debian's source of PACKAGE (with Debian's patches) under $cache/src and
# prints its folder.
source_tree() {
  local package=$1 dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt_private source "$package" >/dev/null 2>&1) || {
      echo "error: apt-get source $package failed" >&2
      return 1
    }
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  fi
  echo "$dir"
}

toolchain=$cache/toolchain-mingw.cmake
write_toolchain() {
  cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

cmake_dependency() {
  local src=$1 name=$2
  shift 2
  cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$cache/build/$name" --parallel "$jobs" >/dev/null
  cmake --install "$cache/build/$name" >/dev/null
}

build_libusb() {
  [ -f "$prefix/lib/pkgconfig/libusb-1.0.pc" ] && return 0
  echo "Cross-building libusb (WinUSB backend)" >&2
  local src
  src=$(source_tree libusb-1.0)
  mkdir -p "$cache/build/libusb"
  (cd "$cache/build/libusb" &&
    "$src/configure" --host=$host CC=$host-gcc-posix --prefix="$prefix" --disable-static \
      --disable-examples-build --disable-tests-build >/dev/null &&
    make -j"$jobs" >/dev/null 2>&1 && make install >/dev/null)
}

build_libzip() {
  [ -f "$prefix/lib/pkgconfig/libzip.pc" ] && return 0
  echo "Cross-building libzip" >&2
  cmake_dependency "$(source_tree libzip)" libzip -DBUILD_SHARED_LIBS=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

build_mosquitto() {
  [ -f "$prefix/lib/pkgconfig/libmosquitto.pc" ] && return 0
  echo "Cross-building libmosquitto (no TLS, no threads: the program drives it from one thread)" >&2
  cmake_dependency "$(source_tree mosquitto)" mosquitto -DWITH_TLS=OFF -DWITH_THREADING=OFF -DWITH_BROKER=OFF \
    -DWITH_APPS=OFF -DWITH_CLIENTS=OFF -DWITH_PLUGINS=OFF -DDOCUMENTATION=OFF -DWITH_CJSON=OFF \
    -DWITH_STATIC_LIBRARIES=OFF -DWITH_LIB_CPP=OFF
  # Its install rule leaves out the import library.
  cp "$cache/build/mosquitto/lib/libmosquitto.dll.a" "$prefix/lib/"
}

build_muparser() {
  [ -f "$prefix/lib/pkgconfig/muparser.pc" ] && return 0
  echo "Cross-building muParser" >&2
  cmake_dependency "$(source_tree muparser)" muparser -DBUILD_SHARED_LIBS=ON -DENABLE_SAMPLES=OFF \
    -DENABLE_OPENMP=OFF -DENABLE_WIDE_CHAR=OFF
}

build_googletest() {
  [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && return 0
  echo "Cross-building googletest" >&2
  cmake_dependency "$(source_tree googletest)" googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# Qt: the shared relocatable copy where there is one, else qtbase from Debian's source.
qt=$cache/qt6-mingw-w64
find_qt_archive() {
  local candidate
  for candidate in "${MORLU812_QT_MINGW:-}" "$morlu812_root/../shared/windows/qt6-mingw-w64.tar.xz" \
    /work/shared/windows/qt6-mingw-w64.tar.xz; do
    [ -n "$candidate" ] && [ -e "$candidate" ] && { echo "$candidate"; return 0; }
  done
  return 1
}

build_qt() {
  echo "Cross-building qtbase from Debian's qt6-base source (no Qt for mingw-w64 given)" >&2
  local src
  src=$(source_tree qt6-base)
  cmake -S "$src" -B "$cache/build/qtbase" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF \
    -DFEATURE_sql=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_openssl=OFF -DFEATURE_system_zlib=OFF -DFEATURE_tabletevent=OFF >/dev/null
  cmake --build "$cache/build/qtbase" --parallel "$jobs" >/dev/null
  cmake --install "$cache/build/qtbase" >/dev/null
  cp "$toolchain" "$qt/toolchain-mingw.cmake"
}

# Qt's German and English catalogues, which do not depend on the platform, from Debian's
# qt6-translations-l10n into the Qt prefix, where the tests' programs look for them.
add_qt_catalogues() {
  mkdir -p "$qt/translations" 2>/dev/null || return 0
  cp -n /usr/share/qt6/translations/{qt,qtbase}_{de,en}.qm "$qt/translations/" 2>/dev/null || true
}

ensure_qt() {
  [ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] && { add_qt_catalogues; return 0; }
  local archive
  if archive=$(find_qt_archive); then
    if [ -d "$archive" ]; then
      qt=$(cd "$archive" && pwd)
    else
      echo "Unpacking $archive" >&2
      tar -C "$cache" -xf "$archive"
    fi
  else
    ensure_packages qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
    build_qt
  fi
  add_qt_catalogues
}

# The program and its tests for Windows.
build_project() {
  local pkg_config_dirs=$prefix/lib/pkgconfig:/usr/$host/lib/pkgconfig
  # Qt's toolchain file, with the cross-built libraries as a root of their own for find_library.
  cat >"$cache/project-toolchain.cmake" <<EOF
include($qt/lib/cmake/Qt6/qt.toolchain.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH $prefix)
EOF
  PKG_CONFIG_LIBDIR=$pkg_config_dirs PKG_CONFIG_SYSROOT_DIR= \
    cmake -S "$morlu812_root" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$cache/project-toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_PREFIX_PATH="$prefix" -DGTest_DIR="$prefix/lib/cmake/GTest" \
    -DMORLU812_BENCH=OFF -DMORLU812_TESTS="${MORLU812_WINDOWS_TESTS:-ON}" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$morlu812_root/scripts/wine-run.sh" \
    >/dev/null
  PKG_CONFIG_LIBDIR=$pkg_config_dirs cmake --build "$build_dir" --parallel "$jobs"
}

# The installer: the program, the DLLs it loads, Qt's plugins and its German and English catalogues,
# staged in one folder for makensis (resources/windows/morlu812.nsi).
build_installer() {
  local stage=$build_dir/installer-stage version
  rm -rf "$stage"
  mkdir -p "$stage/plugins/platforms" "$stage/plugins/styles" "$stage/plugins/tls" "$stage/plugins/imageformats" \
    "$stage/translations"
  cp "$build_dir/app/morlu812.exe" "$morlu812_root/README.md" "$stage/"
  cp "$qt"/bin/Qt6{Core,Gui,Widgets,Network}.dll "$prefix"/bin/*.dll /usr/$host/lib/zlib1.dll \
    /usr/$host/lib/libwinpthread-1.dll /usr/lib/gcc/$host/12-posix/{libstdc++-6,libgcc_s_seh-1}.dll "$stage/"
  cp "$qt/plugins/platforms/qwindows.dll" "$stage/plugins/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/plugins/styles/"
  cp "$qt/plugins/tls/qschannelbackend.dll" "$stage/plugins/tls/"
  cp "$qt"/plugins/imageformats/*.dll "$stage/plugins/imageformats/"
  cp /usr/share/qt6/translations/{qt,qtbase}_{de,en}.qm "$stage/translations/"
  # Qt finds its plugins and catalogues beside the program.
  printf '[Paths]\r\nPrefix=.\r\nPlugins=plugins\r\nTranslations=translations\r\n' >"$stage/qt.conf"
  "$host-strip" "$stage/morlu812.exe"
  version=$(sed -n 's/^project(morlu812 VERSION \([0-9.]*\).*/\1/p' "$morlu812_root/CMakeLists.txt")
  makensis -V2 -DSTAGE="$stage" -DVERSION="$version" -DOUTFILE="$build_dir/morlu812-$version-setup.exe" \
    "$morlu812_root/resources/windows/morlu812.nsi"
  echo "Installer: $build_dir/morlu812-$version-setup.exe" >&2
}

ensure_packages "${MORLU812_PACKAGES[@]}" "${MORLU812_WINDOWS_PACKAGES[@]}"
write_toolchain
ensure_qt
build_libusb
build_libzip
build_mosquitto
build_muparser
build_googletest
[ "${1:-}" = dependencies ] && exit 0
build_project
build_installer
[ "${1:-}" = build ] && exit 0
"$morlu812_root/scripts/windows-tests.sh" "$build_dir"
