#!/bin/sh
# translations_complete.sh LUPDATE TS_FOLDER SOURCE_LIST [LUPDATE_OPTION...]
# Runs lupdate on the sources into a copy of each .ts file and fails when a text is new (not in the
# file yet), unfinished (without its translation) or gone from the sources, naming them. The .ts
# files themselves stay as they are; `cmake --build build --target update_translations` updates them.
set -u
lupdate=$1 folder=$2 list=$3
shift 3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$folder"/*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  # As the update target runs it, but keeping what has gone, so that it shows.
  if ! "$lupdate" "$@" "@$list" -ts "$copy" \
      >"$work/report" 2>&1; then
    cat "$work/report"
    exit 1
  fi
  # One message per <message> element; its <source> line and its <translation> line.
  faults=$(awk '
    /<source>/ { source = $0; sub(/^ *<source>/, "", source); sub(/<\/source>.*/, "", source) }
    /<translation/ && /type="(unfinished|vanished|obsolete)"/ {
      match($0, /type="[a-z]+"/); type = substr($0, RSTART + 6, RLENGTH - 7)
      print "  " type ": " source
    }' "$copy")
  if [ -n "$faults" ]; then
    echo "$(basename "$ts"): texts without a finished translation, or no longer in the sources:"
    echo "$faults"
    echo "Update the file with: cmake --build build --target update_translations, then translate"
    echo "(linguist, or the file in an editor) and remove the type=\"unfinished\" marks."
    status=1
  else
    echo "$(basename "$ts"): every text translated ($(grep -c '<message' "$copy") texts)"
  fi
done
exit $status
