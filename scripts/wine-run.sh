#!/usr/bin/env bash
# Runs a Windows program under wine with the environment variables wine would drop: it passes on
# none whose name begins with QT_, so they are set again inside, by cmd, before the program starts.
# CTest runs every Windows test through it (CMAKE_CROSSCOMPILING_EMULATOR of build-windows/). Each
# word goes to cmd as it is (wine would escape quotes in a way cmd does not read): values, the
# program's path and its arguments hold no spaces or cmd's special characters.
set -euo pipefail
program=$(realpath -m "$1")
shift
command=()
while IFS='=' read -r name value; do
  command+=(set "$name=$value&&")
done < <(env | grep '^QT_' || true)
# Standard input from nothing: a program given the caller's (a pipe CTest holds) is not seen to end.
exec wine cmd /d /c "${command[@]}" "Z:${program//\//\\}" "$@" </dev/null
