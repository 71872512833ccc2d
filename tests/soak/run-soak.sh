#!/usr/bin/env bash
# The soak: one run of the game from an empty data folder, played by Soak.input (the new player's start, then
# lobby <-> battle cycles for MINUTES of wall-clock time), with stats lines, then judged by soakcheck.
#
#   tests/soak/run-soak.sh BUILD_DIR MINUTES
#
# BUILD_DIR is a sanitizer build (make soak builds build/asan). Everything goes to BUILD_DIR/soak/: data/ (the
# player's folder), Soak.input (the script with the minutes filled in), soak.log (the game's output) and
# summary.txt (the checker's figures). The exit code is the checker's: 0 when the soak passed.
set -u

build=${1:?usage: run-soak.sh BUILD_DIR MINUTES}
minutes=${2:?usage: run-soak.sh BUILD_DIR MINUTES}
case "$minutes" in
'' | *[!0-9]*)
  echo "run-soak.sh: MINUTES must be a whole number, not '$minutes'" >&2
  exit 2
  ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
out=$build/soak
rm -rf "$out"
mkdir -p "$out/data"
sed "s/@MINUTES@/$minutes/" "$here/Soak.input" >"$out/Soak.input"

echo "soak: $minutes minutes in one run of $build/app/tarnwood; the log goes to $out/soak.log"
# Leaks are looked for at exit; undefined behaviour is reported and the run goes on, so one report does not hide
# the rest (the checker fails on any). No audio driver is named: the run mixes into the game's silent output, which
# keeps time with the frames, so how many sounds overlap (and so how many sound sources the game makes) is the same
# on a fast machine and a slow one; a driver's output keeps wall-clock time, and the object counts would follow it.
env -u SDL_AUDIODRIVER TZ=UTC LANG=en_US.UTF-8 \
  ASAN_OPTIONS=detect_leaks=1:print_summary=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/app/tarnwood" --no-render --seed 7 --utc-start 2026-01-05T08:00:00Z --ntp-host 127.0.0.1 \
  --data-dir "$out/data" --input "$out/Soak.input" --stats 900 >"$out/soak.log" 2>&1
code=$?

"$build/tests/soak/soakcheck" "$out/soak.log" "$code" | tee "$out/summary.txt"
exit "${PIPESTATUS[0]}"
