#!/usr/bin/env bash
# Screenshots of the game in German and French, for a look at the texts:
# title, settings, credits, map, a level, the pause menu, the help pages and
# a lost and a won level's result. The language comes from LANG, as on a
# player's desktop (no generated locale is needed for it).
# Usage: scripts/language_shots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build/release}
out=${2:-docs/shots}
game="$build/app/gemfall"
mkdir -p "$out"
out=$(cd "$out" && pwd)

for lang in de fr; do
  locale="${lang}_${lang^^}.UTF-8"
  # Scripts and bots speak English unless asked: "--lang system" asks for
  # what the environment says, the way the game does when a player starts it.
  run() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" "$game" --lang system "$@"; }
  data=$(mktemp -d)
  script=$(mktemp)
  {
    echo "frames 40"
    echo "shot $out/${lang}_title.png"
    echo "tap BtnSettings"; echo "wait 1"; echo "shot $out/${lang}_settings.png"
    echo "tap SettingsDone"; echo "wait 1"
    echo "tap BtnCredit"; echo "wait 1"; echo "shot $out/${lang}_credits.png"
    echo "tap CreditObject"; echo "wait 1"; echo "shot $out/${lang}_credits2.png"
    echo "tap CreditObject"; echo "wait 1"
    echo "tap BtnScenario"; echo "wait 3"; echo "shot $out/${lang}_map.png"
    echo "tap LevelBtn1"; echo "wait 5"; echo "shot $out/${lang}_level.png"
    echo "tap UIMenuBtn"; echo "wait 1"; echo "shot $out/${lang}_pause.png"
    echo "tap UISettingsBtn"; echo "wait 1"; echo "shot $out/${lang}_pause_settings.png"
    echo "tap SettingsDone"; echo "wait 1"
    echo "tap UIMenuHelpBtn"; echo "wait 1.5"; echo "shot $out/${lang}_help1.png"
    echo "tap HelpObject"; echo "wait 1"; echo "shot $out/${lang}_help2.png"
    echo "tap HelpObject"; echo "wait 1"; echo "shot $out/${lang}_help3.png"
  } >"$script"
  run --data-dir "$data" script "$script"
  # A lost level: the same two gems swapped to and fro (on the bot's board
  # they never burst), a move each time, until the moves run out.
  shots=$(mktemp -d)
  swaps=$(printf '0,0,RIGHT;%.0s' $(seq 1 20))
  run --data-dir "$data" play --level 1 --swaps "${swaps%;}" --shots "$shots" >/dev/null
  mv "$shots/end.png" "$out/${lang}_result_lost.png"
  rm -rf "$shots"
  # A won level, played by the bot.
  shots=$(mktemp -d)
  run --data-dir "$data" play --level 1 --shots "$shots" >/dev/null
  mv "$shots/end.png" "$out/${lang}_result_won.png"
  rm -rf "$data" "$script" "$shots"
done
echo "shots in $out"
