#!/bin/sh
# A log opened to a drawn picture: ours (the CSV log, and the same data as a sigrok session) against
# PulseView opening that session, each started anew on a fresh Xvfb screen with fresh settings, and
# timed alike by bench/screen_settled from the start to the last change of the screen; its peak
# resident memory too. The kinds go in turn within each round (interleaved), and the medians of the
# rounds are compared. With two lengths, the cost of each added hour is worked out from them.
#
#   bench/open_vs_pulseview.sh [build] [hours...]       defaults: build, 1 24
# Environment: ROUNDS (default 5), CORES (a taskset list for the programs, default all),
# QUIET (seconds the screen stays the same to count as settled, default 3), OTHER (a further build
# whose program opens the CSV log in the same rounds, "other_csv", for an A/B of two builds).
#
# Our window's status line says "OK" a second after the start, when the simulated box's presence is
# first checked; that is not the file's picture, and its rows (744-772 of the screen, the window
# centred at its designed size) are left out of ours.
#
# The logs are those of build/bench/kept_file_bench ($TMPDIR/morlu812-bench-Nh.csv, 1 and 24 hours at
# 10 ms, eight channels); it makes them when they are missing. The sessions are made of them by
# build/bench/kept_to_sigrok, as the file page saves them. PulseView is the Debian package pulseview.
set -eu

build=${1:-build}
shift $(($# > 0 ? 1 : 0))
hours=${*:-1 24}
rounds=${ROUNDS:-5}
quiet=${QUIET:-3}
cores=${CORES:-0-$(($(nproc --all) - 1))}
tmp=${TMPDIR:-/tmp}
for tool in xvfb-run pulseview; do
  command -v $tool >/dev/null || { echo "$tool is missing (Debian packages xvfb, pulseview)" >&2; exit 2; }
done
program=$(realpath "$build/app/morlu812")
other=${OTHER:+$(realpath "$OTHER/app/morlu812")}
kinds="ours_csv ours_sr pulseview_sr${other:+ other_csv}"
settled=$(realpath "$build/bench/screen_settled")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for h in $hours; do
  log=$tmp/morlu812-bench-${h}h.csv
  [ -s "$log" ] || "$build/bench/kept_file_bench" --benchmark_filter="BM_OpenLog/$h/" >/dev/null
  [ -s "$log" ] || { echo "no log of $h hours at $log" >&2; exit 2; }
  [ -s "${log%.csv}.sr" ] || "$build/bench/kept_to_sigrok" "$log" "${log%.csv}.sr"
done

# measure KIND FILE: one start on a screen of its own, "milliseconds KiB" appended to $work/KIND.
measure() {
  home=$(mktemp -d -p "$work")
  : >"$home/Max186_a.bin"  # the simulated box runs any image; an empty one keeps the message away
  case $1 in
    pulseview*) command="pulseview $2" ignore="" ;;
    other*) command="$other --simulate $2" ignore="--ignore-rows 744-772" ;;
    *) command="$program --simulate $2" ignore="--ignore-rows 744-772" ;;
  esac
  (cd "$home" && HOME=$home XDG_CONFIG_HOME=$home xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$settled" --quiet "$quiet" $ignore -- taskset -c "$cores" $command 2>/dev/null) >>"$work/$1" || true
  rm -rf "$home"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

for round in $(seq "$rounds"); do
  for h in $hours; do
    log=$tmp/morlu812-bench-${h}h.csv
    measure "ours_csv_${h}h" "$log"
    measure "pulseview_sr_${h}h" "${log%.csv}.sr"
    measure "ours_sr_${h}h" "${log%.csv}.sr"
    [ -z "$other" ] || measure "other_csv_${h}h" "$log"
  done
done

echo "cores $cores, $rounds rounds, medians (time to the drawn picture, peak resident memory)"
for h in $hours; do
  pv=$(cut -d' ' -f1 "$work/pulseview_sr_${h}h" | median)
  pvk=$(cut -d' ' -f2 "$work/pulseview_sr_${h}h" | median)
  for kind in $kinds; do
    t=$(cut -d' ' -f1 "$work/${kind}_${h}h" | median)
    k=$(cut -d' ' -f2 "$work/${kind}_${h}h" | median)
    printf '%3s h  %-13s %6s ms  %5.2f x PulseView   %5.0f MiB  %5.2f x PulseView  (%s runs)\n' "$h" "$kind" "$t" \
      "$(echo "$t $pv" | awk '{ print $1 / $2 }')" "$(echo "$k" | awk '{ print $1 / 1024 }')" \
      "$(echo "$k $pvk" | awk '{ print $1 / $2 }')" "$(wc -l <"$work/${kind}_${h}h")"
  done
done
set -- $hours
if [ $# -ge 2 ]; then
  first=$1
  eval last=\${$#}
  echo "cost per added hour, from $first h to $last h:"
  for kind in $kinds; do
    a=$(cut -d' ' -f1 "$work/${kind}_${first}h" | median)
    b=$(cut -d' ' -f1 "$work/${kind}_${last}h" | median)
    printf '  %-13s %6.1f ms\n' "$kind" "$(echo "$a $b $first $last" | awk '{ print ($2 - $1) / ($4 - $3) }')"
  done
fi
