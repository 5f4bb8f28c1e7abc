#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its contents and control fields.
# usage: debian_package_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 app_id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/morlu812_*.deb)
[ -f "${debs[0]}" ] || { echo "no morlu812_*.deb made"; ls "$out"; exit 1; }
deb=${debs[0]}

status=0
contents=$(dpkg-deb --contents "$deb")
for file in ./usr/bin/morlu812 ./usr/share/applications/morlu812.desktop \
  ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/morlu812.svg \
  ./usr/share/icons/hicolor/48x48/apps/morlu812.png ./usr/share/man/man1/morlu812.1.gz ./usr/share/man/de/man1/morlu812.1.gz \
  ./usr/lib/udev/rules.d/60-morlu812.rules; do
  grep -q " $file\$" <<<"$contents" || { echo "not in the package: $file"; status=1; }
done

# The libraries' packages come from dpkg-shlibdeps, with versions.
depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libusb-1.0-0 libmosquitto1 libxcb1 \
  fonts-liberation2 qt6-translations-l10n; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || { echo "Depends lacks $package: $depends"; status=1; }
done
[ "$(dpkg-deb --field "$deb" Section)" = electronics ] || { echo "wrong section"; status=1; }
[ "$(dpkg-deb --field "$deb" Package)" = morlu812 ] || { echo "wrong package name"; status=1; }
exit $status
