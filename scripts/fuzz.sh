#!/usr/bin/env bash
# Runs the readers' libFuzzer harnesses (tests/fuzz), built with clang, AddressSanitizer and UBSan
# into build-fuzz/:
#
#   scripts/fuzz.sh HARNESS [SECONDS]   one harness for SECONDS (60 unless told; 3600 for an hour)
#   scripts/fuzz.sh all [SECONDS]       every harness for SECONDS, FUZZ_JOBS (2) at a time
#   scripts/fuzz.sh A,B [SECONDS]       the harnesses named, so
#
# Harnesses: csv_file, sigrok_session, profile, channel_units. Each starts from its seeds in
# tests/fuzz/corpus/HARNESS and keeps the inputs that reach new code in build-fuzz/corpus/HARNESS,
# so a later run goes on from there. A crash, a sanitizer's report, a failed check, an input that
# takes over 10 s, a leak or memory beyond the limit is a finding: its input lands in
# build-fuzz/findings/HARNESS/, the harness's output in build-fuzz/HARNESS.log, and the script fails.
# Replay an input with build-fuzz/tests/fuzz/HARNESS_fuzz FILE.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The longest input each is given: a few hundred rows of a log, a session of some thousand
# samples, a settings file, a section of channels.
declare -A max_len=([csv_file]=16384 [sigrok_session]=65536 [profile]=4096 [channel_units]=2048)
harnesses=(csv_file sigrok_session profile channel_units)

which=${1:?usage: scripts/fuzz.sh HARNESS[,HARNESS...]|all [SECONDS]}
seconds=${2:-60}
if [ "$which" = all ]; then
  selected=("${harnesses[@]}")
else
  IFS=, read -ra selected <<<"$which"
  for name in "${selected[@]}"; do
    if [ -z "${max_len[$name]:-}" ]; then
      echo "error: no harness $name (there are: ${harnesses[*]})" >&2
      exit 2
    fi
  done
fi

ensure_packages "${MORLU812_PACKAGES[@]}" "${MORLU812_FUZZ_PACKAGES[@]}"
build="$morlu812_root/build-fuzz"
# Only what the chosen harnesses link (the readers' libraries, not the window's).
cmake -S "$morlu812_root" -B "$build" -DMORLU812_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${selected[@]/%/_fuzz}" -- --no-print-directory -s >/dev/null

# The harnesses that hand the readers a file write one at every run, and the settings file is
# written back through QSaveFile, which syncs it: in memory (tmpfs) that costs nothing, on a disk
# it made the settings harness 40 times slower.
# A folder of this run's own, so that runs from two checkouts keep apart, removed at the end with
# whatever a harness that was killed left in it.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/morlu812-fuzz.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
# Every leak is one, and the report names where memory went.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1
# A zip bomb's gigabytes count only as a finding when the reader's budget lets them through:
# the limit lies above what any input of max_len may rightly take.
rss_limit_mb=2560

# run NAME: one harness; its summary on stdout, its status in build-fuzz/NAME.status.
run() {
  local name=$1 status=0
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  "$build/tests/fuzz/${name}_fuzz" "$build/corpus/$name" "$morlu812_root/tests/fuzz/corpus/$name" \
    -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=10 -rss_limit_mb=$rss_limit_mb \
    -artifact_prefix="$build/findings/$name/" -print_final_stats=1 >"$build/$name.log" 2>&1 || status=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$name.log")
  if [ "$status" -eq 0 ]; then
    echo "$name: ${runs:-?} runs in $seconds s (${rate:-?}/s), no finding"
  else
    echo "$name: FINDING after ${runs:-?} runs (exit $status); input in $build/findings/$name/:"
    grep -E 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' "$build/$name.log" | head -20
  fi
  echo "$status" >"$build/$name.status"
}

jobs=${FUZZ_JOBS:-2}
for name in "${selected[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$name" &
done
wait
failed=0
for name in "${selected[@]}"; do
  [ "$(cat "$build/$name.status")" -eq 0 ] || failed=1
done
exit $failed
