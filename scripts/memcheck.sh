#!/usr/bin/env bash
# Valgrind's memcheck over short headless sessions of the Release program:
# one scenario level played by the bot, two minutes of an endless run, and a
# scripted tour from the title through the map into a level, a swap, its
# pause menu, back out and into an endless run. Any invalid read or write,
# use of an uninitialised value, bad free or definitely lost block fails it.
# About 40 s of one core.
#
#   scripts/memcheck.sh GEMFALL_BINARY
set -euo pipefail

binary=${1:?usage: memcheck.sh GEMFALL_BINARY}
if ! command -v valgrind >/dev/null; then
  echo "memcheck: skipped, valgrind is not installed (apt-get install valgrind)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/tour.txt" <<'SCRIPT'
frames 20
tap BtnScenario
wait 3
tap LevelBtn1
wait 5
press 147 685
drag 184 685
release
wait 3
tap UIMenuBtn
wait 2
tap UIExitBtn
wait 3
tap uiBtnExit
wait 2
tap BtnInfinite
wait 5
hash
SCRIPT

# Progress goes to a folder of the run's own, never the player's.
export GEMFALL_DATA_DIR="$work/data"
status=0
run() {
  local name=$1
  shift
  local start=$SECONDS
  if valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --log-file="$work/$name.log" "$binary" "$@" >"$work/$name.out" 2>&1; then
    echo "memcheck: $name clean ($((SECONDS - start)) s)"
  else
    echo "memcheck: $name FAILED: $binary $*"
    cat "$work/$name.log" "$work/$name.out"
    status=1
  fi
}
run level-1 play --level 1 --seed 1 --bot greedy
run endless play --infinite --seed 1 --bot greedy --max-seconds 120
run tour script "$work/tour.txt"
exit $status
