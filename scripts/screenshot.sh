#!/usr/bin/env bash
# Makes docs/screenshot.png: the program with the simulated box on a virtual screen, after a few
# seconds of live view, cut to its window.
# usage: scripts/screenshot.sh [BUILD_DIR]   (default build/, built first)
set -euo pipefail
source "$(dirname "$0")/common.sh"
ensure_packages "${MORLU812_PACKAGES[@]}" xvfb xauth imagemagick x11-utils
build=${1:-build}
configure_and_build "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/Max186_a.bin" # the simulated box runs on any image; an empty one keeps the message away
cat >"$work/shoot" <<SHOOT
#!/bin/sh
cd "$work"
"$morlu812_root/$build/app/morlu812" --simulate &
sleep 3
import -window root "$work/screen.png"
xwininfo -root -tree >"$work/windows"
kill \$!
SHOOT
chmod +x "$work/shoot"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/shoot"
# The main window is the one with the program's class and a real size: WIDTHxHEIGHT+X+Y.
geometry=$(grep '("morlu812" "morlu812")' "$work/windows" | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | sort -t x -k1,1nr | head -1)
convert "$work/screen.png" -crop "$geometry" +repage "$morlu812_root/docs/screenshot.png"
echo "docs/screenshot.png: $geometry"
