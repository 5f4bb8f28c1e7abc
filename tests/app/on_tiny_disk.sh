#!/usr/bin/env bash
# usage: on_tiny_disk.sh PROGRAM [ARGS...]
# Runs PROGRAM with MORLU812_TINY_DISK naming an empty file system of 64 KiB of its own, mounted in a
# private mount namespace within a user namespace (so that no root is needed, and nothing outside
# sees it). Exits 77, which CTest counts as skipped, where the system allows no such namespaces.
set -euo pipefail
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "no user and mount namespaces here: skipped"
  exit 77
fi
disk=$(mktemp -d)
trap 'rmdir "$disk"' EXIT
status=0
MORLU812_TINY_DISK=$disk unshare --user --map-root-user --mount \
  sh -c 'mount -t tmpfs -o size=64k morlu812-tiny "$MORLU812_TINY_DISK" && exec "$@"' sh "$@" || status=$?
exit $status
