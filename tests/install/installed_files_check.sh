#!/usr/bin/env bash
# Installs the build into a scratch folder as a package would (prefix /usr) and checks what a desktop
# expects there: the files in their places, a valid desktop entry and metainfo, manual pages (English
# and German) that name every option of --help.
# usage: installed_files_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 app_id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

status=0
for file in bin/morlu812 share/applications/morlu812.desktop share/metainfo/$app_id.metainfo.xml \
  share/icons/hicolor/scalable/apps/morlu812.svg share/icons/hicolor/48x48/apps/morlu812.png \
  share/icons/hicolor/256x256/apps/morlu812.png share/man/man1/morlu812.1.gz share/man/de/man1/morlu812.1.gz \
  lib/udev/rules.d/60-morlu812.rules share/doc/morlu812/README.md; do
  [ -f "$usr/$file" ] || { echo "not installed: /usr/$file"; status=1; }
done

desktop-file-validate "$usr/share/applications/morlu812.desktop" || status=1
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || status=1

# The PNG icons have the size their folder names.
for png in "$usr"/share/icons/hicolor/*x*/apps/morlu812.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  actual=$(file -b "$png" | grep -o '[0-9]* x [0-9]*' | tr -d ' ')
  [ "$actual" = "$size" ] || { echo "$png is $actual, not $size"; status=1; }
done

# Every long option the program offers is described in each manual page.
for manual in man/man1 man/de/man1; do
  page=$(zcat "$usr/share/$manual/morlu812.1.gz")
  for option in $("$usr/bin/morlu812" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "${option//-/\\\\-}" <<<"$page" || { echo "$manual/morlu812.1 lacks $option"; status=1; }
  done
done
exit $status
