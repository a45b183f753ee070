#!/usr/bin/env bash
# Screenshots of the play for a look: the tutorial's finger with its line,
# the map's focus ring after a key, and a won level's fireworks.
# Usage: scripts/play_shots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
game="${1:-build/release}/app/gemfall"
mkdir -p "${2:-docs/shots}"
out=$(cd "${2:-docs/shots}" && pwd)
data=$(mktemp -d)
script=$(mktemp)
shots=$(mktemp -d)
trap 'rm -rf "$data" "$script" "$shots"' EXIT
run() { "$game" --data-dir "$data" "$@"; }

# The tutorial: the finger pressed on its gem, sliding, the line above.
printf '%s\n' "frames 40" "tap BtnTutorial" "wait 4.3" "shot $out/tutorial.png" >"$script"
run script "$script"

# A player with a few levels behind them; the first key shows the ring on
# the level played last, the next moves it on.
run prefs set openLevel 12 >/dev/null
run prefs set lastLevel 8 >/dev/null
for level in $(seq 1 11); do run prefs set "Scr$level" $((15000 + level * 731)) >/dev/null; done
printf '%s\n' "frames 40" "tap BtnScenario" "wait 3" "key down" "wait 0.5" "key down" "wait 1" \
  "shot $out/map_focus.png" >"$script"
run script "$script"

# Level 1 won by the bot: the celebration's fireworks.
run play --level 1 --shots "$shots" >/dev/null
mv "$shots/celebration.png" "$out/fireworks.png"
echo "shots in $out"
