#!/bin/sh
# What the live view costs: the program's CPU time over a stretch of the overview page under Xvfb
# with the simulated box, once with the live view at its period and once with it switched off
# (Timer1=0); the difference, as a share of one core, is the live view's.
#
#   bench/live_view_cpu.sh [program] [seconds] [period-ms]
#   defaults: build/app/morlu812, 20 s, 20 ms
# Environment: SCALE (QT_SCALE_FACTOR, default 1), SETTLE (seconds before measuring, default 5),
# ROUNDS (default 3): the medians of that many rounds are compared. FLOOR: the path of
# build/bench/live_view_floor, which is then measured the same way in the same rounds: the share
# that Qt and the window system alone take to show the same changes at every reading. OTHERS:
# further builds of the program (paths, space-separated), measured in the same rounds, for an A/B.
#
# All runs of a round go side by side, each on a virtual screen of its own, so that what else the
# machine does (on a virtual machine, its host too) moves them alike: taken one after the other,
# the same build's share moved by a fifth from one run to the next.
set -eu

program=${1:-build/app/morlu812}
seconds=${2:-20}
period=${3:-20}
settle=${SETTLE:-5}
scale=${SCALE:-1}
rounds=${ROUNDS:-3}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
programs=""
for p in "$program" ${OTHERS:-}; do
  [ -x "$p" ] || { echo "no program at $p" >&2; exit 2; }
  programs="$programs $(realpath "$p")"
done
if [ -n "${FLOOR:-}" ]; then
  [ -x "$FLOOR" ] || { echo "no floor program at $FLOOR" >&2; exit 2; }
  FLOOR=$(realpath "$FLOOR")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs $2 with Timer1=$1 (the floor program takes the period as its argument instead) on screen
# number $3 and writes the CPU seconds it used in the measured stretch to $4: the run times of its
# threads in nanoseconds (the first field of each /proc/PID/task/TID/schedstat), summed.
# /proc/PID/stat counts in clock ticks of 10 ms, a twentieth of what the live view takes in a
# 20 s stretch on a fast machine.
measure() {
  [ "$2" = "${FLOOR:-}" ] && args=$1 || args=--simulate
  config=$(mktemp -d)
  printf '[Morlu812]\nTimer1=%s\n' "$1" >"$config/MORLU812.INI"
  # The simulated box runs any image; an empty one spares the start its "not found" message.
  : >"$config/Max186_a.bin"
  (cd "$config" && XDG_CONFIG_HOME=$config QT_SCALE_FACTOR=$scale xvfb-run -n "$3" -s "-screen 0 2600x1800x24" \
    sh -c '"$1" "$4" >/dev/null 2>&1 & pid=$!
           ran() { cat /proc/$pid/task/*/schedstat 2>/dev/null | awk "{ s += \$1 } END { printf \"%.0f\", s }"; }
           sleep "$2"; a=$(ran)
           sleep "$3"; b=$(ran)
           # A program that did not start or did not last (its screen failed) gives no figure.
           kill $pid 2>/dev/null && [ -n "$a" ] && echo "$a $b"
           wait $pid 2>/dev/null || true' sh "$2" "$settle" "$seconds" "$args" >"$config/ran") || true
  awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }' "$config/ran" >"$4"
  rm -rf "$config"
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Screen numbers of their own for each run: a server of the round before may still be on its way
# out, its number taken.
display=$((100 + $$ % 300 * 10))
for round in $(seq "$rounds"); do
  slot=0
  for p in $programs ${FLOOR:-}; do
    measure "$period" "$p" "$display" "$work/$round.$slot.live" &
    measure 0 "$p" $((display + 1)) "$work/$round.$slot.idle" &
    slot=$((slot + 1))
    display=$((display + 2))
  done
  wait
done

# The program's medians, then each other build's and the floor's, in the order given.
share() {  # slot: the median share of one core, with the rounds' figures
  lives=$(cat "$work"/*."$1".live | tr '\n' ' ')
  idles=$(cat "$work"/*."$1".idle | tr '\n' ' ')
  live=$(echo "$lives" | median)
  idle=$(echo "$idles" | median)
  awk -v live="$live" -v idle="$idle" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * (live - idle) / s }'
  echo " $lives| $idles"
}
floorShare=""
if [ -n "${FLOOR:-}" ]; then
  floorFigures=$(share "$(echo $programs | wc -w)")  # the floor's slot follows the programs'
  floorShare=${floorFigures%% *}
fi
slot=0
for p in $programs; do
  figures=$(share $slot)
  percent=${figures%% *}
  echo "$p: live view every $period ms (scale $scale), s CPU in $seconds s: ${figures#* }"
  printf '  share of one core (medians): %s %%' "$percent"
  [ -n "$floorShare" ] && awk -v a="$percent" -v f="$floorShare" 'BEGIN { printf "; %.2f times the floor", (f > 0 ? a / f : 0) }'
  echo
  slot=$((slot + 1))
done
if [ -n "$floorShare" ]; then
  echo "floor: s CPU in $seconds s: ${floorFigures#* }"
  echo "  share of one core (medians): $floorShare %"
fi
