#!/bin/sh
# What the live view costs: the program's CPU time (user + system, from /proc) over a stretch of
# the overview page under Xvfb with the simulated box, once with the live view at its period and
# once with it switched off (Timer1=0); the difference, as a share of one core, is the live view's.
#
#   bench/live_view_cpu.sh [program] [seconds] [period-ms]
#   defaults: build/app/morlu812, 20 s, 20 ms
# Environment: SCALE (QT_SCALE_FACTOR, default 1), SETTLE (seconds before measuring, default 5),
# ROUNDS (default 3): the two runs alternate that many times and the medians are compared, so that
# a burst of other load on the machine moves one round, not the figure. FLOOR: the path of
# build/bench/live_view_floor, which is then measured the same way in the same rounds: the share
# that Qt and the window system alone take to show the same changes at every reading.
set -eu

program=${1:-build/app/morlu812}
seconds=${2:-20}
period=${3:-20}
settle=${SETTLE:-5}
scale=${SCALE:-1}
rounds=${ROUNDS:-3}
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
program=$(realpath "$program")
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
ticks=$(getconf CLK_TCK)

# Runs the program ($2, default the one measured) with Timer1=$1 and prints the CPU seconds it
# used in the measured stretch (fields 14 and 15 of /proc/PID/stat, counted after the command name).
# The floor program takes the period as its argument instead.
measure() {
  run=${2:-$program}
  [ "$run" = "$program" ] && args=--simulate || args=$1
  config=$(mktemp -d)
  printf '[Morlu812]\nTimer1=%s\n' "$1" >"$config/MORLU812.INI"
  # The simulated box runs any image; an empty one spares the start its "not found" message.
  : >"$config/Max186_a.bin"
  cd "$config"
  XDG_CONFIG_HOME=$config QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 2600x1800x24" \
    sh -c '"$1" "$4" >/dev/null 2>&1 & pid=$!
           sleep "$2"; a=$(awk "{ sub(/^.*\\) /, \"\"); print \$12 + \$13 }" /proc/$pid/stat)
           sleep "$3"; b=$(awk "{ sub(/^.*\\) /, \"\"); print \$12 + \$13 }" /proc/$pid/stat)
           kill $pid; wait $pid 2>/dev/null || true
           echo $((b - a))' sh "$run" "$settle" "$seconds" "$args" >"$config/ticks"
  used=$(cat "$config/ticks")
  cd - >/dev/null
  rm -rf "$config"
  awk -v t="$used" -v hz="$ticks" 'BEGIN { printf "%.3f\n", t / hz }'
}

if [ -n "${FLOOR:-}" ]; then
  [ -x "$FLOOR" ] || { echo "no floor program at $FLOOR" >&2; exit 2; }
  FLOOR=$(realpath "$FLOOR")
fi

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
lives="" idles="" floors="" floorIdles=""
for _ in $(seq "$rounds"); do
  lives="$lives $(measure "$period")"
  idles="$idles $(measure 0)"
  if [ -n "${FLOOR:-}" ]; then
    floors="$floors $(measure "$period" "$FLOOR")"
    floorIdles="$floorIdles $(measure 0 "$FLOOR")"
  fi
done
live=$(echo "$lives" | median)
idle=$(echo "$idles" | median)
awk -v live="$live" -v idle="$idle" -v s="$seconds" -v p="$period" -v scale="$scale" -v lives="$lives" -v idles="$idles" 'BEGIN {
  printf "live view every %s ms (scale %s), s CPU in %s s:%s; switched off:%s\n", p, scale, s, lives, idles
  printf "medians %.3f s and %.3f s: live view share of one core: %.2f %%\n", live, idle, 100 * (live - idle) / s
}'
if [ -n "${FLOOR:-}" ]; then
  floor=$(echo "$floors" | median)
  floorIdle=$(echo "$floorIdles" | median)
  awk -v live="$live" -v idle="$idle" -v floor="$floor" -v floorIdle="$floorIdle" -v s="$seconds" \
    -v floors="$floors" -v floorIdles="$floorIdles" 'BEGIN {
    share = 100 * (live - idle) / s; floorShare = 100 * (floor - floorIdle) / s
    printf "floor: s CPU in %s s:%s; switched off:%s\n", s, floors, floorIdles
    printf "floor share of one core: %.2f %%; the live view takes %.2f times the floor\n", floorShare, (floorShare > 0 ? share / floorShare : 0)
  }'
fi
