#!/usr/bin/env bash
# An hour of the real program in a window on a virtual display, looking for
# leaks that only the window's path has (textures, fonts, SDL's own state).
#
#   scripts/window_hour.sh GEMFALL_BINARY [SECONDS] [LOG]
#
# One process plays a scripted loop for SECONDS (default 3600) of wall time:
# title -> map -> level 1, its pause menu, back to the map and the title.
# Every screen is built and torn down again every 22 s, 164 times in the
# hour, so anything a screen leaves behind adds up. The resident set (VmRSS from
# /proc/PID/status) is sampled every minute into LOG as "seconds rss_kib".
#
# Fails when the process dies or exits with an error, or when the resident
# set, after a warm-up of WARMUP seconds (default 300: the first loops fill
# the glyph and texture caches and the allocator's arenas), rises more than
# TOLERANCE_KIB (default 4096) above the highest value of the warm-up. A real
# leak of one object per screen change would add more than that over the
# 164 loops of the hour; the allocator's and Mesa's own swings under Xvfb
# stay well inside it.
set -euo pipefail

binary=${1:?usage: window_hour.sh GEMFALL_BINARY [SECONDS] [LOG]}
seconds=${2:-3600}
log=${3:-window_hour.log}
warmup=${WARMUP:-300}
tolerance=${TOLERANCE_KIB:-4096}
interval=${INTERVAL:-60}

if ! command -v xvfb-run >/dev/null; then
  echo "window hour: skipped, xvfb-run is not installed (apt-get install xvfb xauth)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One loop of the session, in script time (the window paces frames at 30 a
# second, so this is wall time too). The level is only paused, not played:
# level 1 is won in a few swaps, and its end panel would hide the pause
# button the next step taps.
loop() {
  cat <<'EOF'
tap BtnScenario
wait 3
tap LevelBtn1
wait 5
tap UIMenuBtn
wait 8
tap UIExitBtn
wait 3
tap uiBtnExit
wait 3
EOF
}
loop_seconds=22
loops=$(((seconds + loop_seconds - 1) / loop_seconds))
{
  echo "frames 20"
  for ((i = 0; i < loops; ++i)); do loop; done
} >"$work/hour.txt"

# The data folder is the run's own, so hearts and progress start fresh and a
# player's record is never touched.
export GEMFALL_DATA_DIR="$work/data"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
xvfb-run -a sh -c 'echo $$ >"$1"; exec "$2" script "$3" --window' sh \
  "$work/pid" "$binary" "$work/hour.txt" >"$work/out" 2>"$work/err" &
runner=$!

for _ in $(seq 100); do [[ -s "$work/pid" ]] && break; sleep 0.1; done
pid=$(cat "$work/pid" 2>/dev/null || true)
if [[ -z "$pid" ]]; then
  echo "window hour: the program did not start"
  cat "$work/err"
  exit 1
fi

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null; }

: >"$log"
start=$SECONDS
next=0
while kill -0 "$pid" 2>/dev/null; do
  elapsed=$((SECONDS - start))
  if ((elapsed >= next)); then
    r=$(rss)
    [[ -n "$r" ]] && echo "$elapsed $r" >>"$log"
    next=$((next + interval))
  fi
  sleep 1
done
status=0
wait "$runner" || status=$?
elapsed=$((SECONDS - start))

if ((status != 0)); then
  echo "window hour: the program ended with status $status after ${elapsed} s"
  tail -n 20 "$work/err"
  exit 1
fi
if ((elapsed < seconds * 9 / 10)); then
  echo "window hour: the program ended after ${elapsed} s of the ${seconds} s"
  tail -n 20 "$work/err"
  exit 1
fi

awk -v warmup="$warmup" -v tol="$tolerance" -v took="$elapsed" '
  $1 <= warmup { if ($2 > base) base = $2; n0++ }
  $1 > warmup  { if ($2 > top) top = $2; if (low == 0 || $2 < low) low = $2; n1++ }
  END {
    if (n0 == 0 || n1 == 0) { printf "window hour: too few samples (%d, %d)\n", n0, n1; exit 1 }
    printf "window hour: %d s, %d samples; VmRSS %d KiB at most in the warm-up, %d..%d KiB after (tolerance +%d KiB)\n",
           took, n0 + n1, base, low, top, tol
    if (top > base + tol) { print "window hour: the resident set grew"; exit 1 }
  }' "$log"
