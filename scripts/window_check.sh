#!/usr/bin/env bash
# The game's window on a 1366 x 768 desktop with a window manager (openbox
# on Xvfb), as a player meets it, run after run with one home folder:
#   - the first window's frame is wholly on the screen;
#   - a window resized by hand reopens at that size;
#   - full screen (F11) is remembered, and leaving it gives back the size
#     and place the window had, in this run and the next;
# and first, with no window manager at all (a kiosk's bare X server), F11
# fills the screen with a picture and gives the window back.
# Waits are for the state looked for, within generous bounds, not fixed
# sleeps: a loaded machine may take seconds.
# Usage: window_check.sh GEMFALL_BINARY. Exits 77 (skipped) without
# xvfb-run, openbox, xdotool, xwininfo, xprop or ImageMagick's import
# (scripts/setup.sh --test).
set -euo pipefail
program=${1:?program}
for tool in xvfb-run openbox xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

if [[ "${WINDOW_CHECK_INSIDE:-}" != 1 ]]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # ctest asks for SDL's dummy video driver, which a window refuses. The
  # display is not xvfb-run's first free one, which other window tests
  # started at the same moment take too; one that went wrong all the same
  # (75: no window manager, or no window on it) is tried again, afresh.
  for attempt in 1 2 3; do
    rm -rf "${tmp:?}"/*
    status=0
    env -u SDL_VIDEODRIVER WINDOW_CHECK_INSIDE=1 HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" \
      XDG_DATA_HOME="$tmp/data" ASAN_OPTIONS=detect_leaks=0 \
      xvfb-run -n $((200 + (RANDOM + $$) % 700)) -s "-screen 0 1366x768x24" "$0" "$program" ||
      status=$?
    ((status == 75)) || exit "$status"
    echo "no display to be had (attempt $attempt), trying again"
  done
  exit 1
fi

fail() { echo "window check: $*" >&2; exit 1; }
settings=$XDG_CONFIG_HOME/gemfall/settings.json
# until SECONDS COMMAND...: true once COMMAND is, false when time ran out.
until_true() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# What was going on when no window came: the game and the window manager,
# where each waits, and what the window manager said.
no_window_report() {
  for p in "$pid" $(pgrep -x openbox || true); do
    [[ -n $p && -d /proc/$p ]] || continue
    echo "  $(ps -o pid=,stat=,etime=,comm= -p "$p") waiting in $(cat "/proc/$p/wchan" 2>/dev/null)" >&2
  done
  [[ -f $HOME/wm ]] && sed 's/^/  openbox: /' "$HOME/wm" >&2
  xwininfo -root -tree 2>/dev/null | grep -i gemfall | sed 's/^/  /' >&2 || true
}
pid="" wid=""
start() {
  "$program" >"$HOME/out" 2>&1 &
  pid=$!
  wid=""
  # By name: one game runs at a time, and not every start sets _NET_WM_PID
  # before the window shows.
  find_window() { wid=$(xdotool search --onlyvisible --name '^Gemfall$' 2>/dev/null | head -1) && [[ -n $wid ]]; }
  until_true 60 find_window || { cat "$HOME/out" >&2; echo "no window appeared" >&2; no_window_report; exit 75; }
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "the game exited with $? ($(cat "$HOME/out"))"
}
# The inside's place and size: X Y W H.
inside() {
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
is_at() { [[ "$(inside)" == "$*" ]]; }
has_size() { read -r _ _ w h <<<"$(inside)"; [[ "$w $h" == "$1 $2" ]]; }
fullscreen() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
framed() { xprop -id "$wid" _NET_FRAME_EXTENTS | grep -q =; }
# The window manager's frame round the window, and the game's fit to it,
# done: the place has stood still for a second.
last="" still=0
stands_still() {
  local now
  now=$(inside)
  if [[ $now == "$last" ]]; then ((++still)); else still=0 last=$now; fi
  ((still >= 10))
}
settle() {
  until_true 60 framed || fail "the window manager put no frame round the window"
  last="" still=0
  until_true 60 stands_still || fail "the window never stood still (last at $(inside))"
}
saved() { grep -q "\"fullscreen\": $1" "$settings" || fail "settings.json: fullscreen is not $1: $(cat "$settings")"; }
# How bright the screen is in the middle, 0 (black) to 1.
middle_brightness() { import -window root -crop 200x200+583+284 -format '%[fx:mean]' info:; }
lit() { awk -v b="$(middle_brightness)" 'BEGIN {exit !(b > 0.05)}'; }

# No window manager: full screen is the game's own doing.
(
  export XDG_CONFIG_HOME=$HOME/bare
  start
  until_true 30 lit || fail "no window manager: the window shows nothing ($(inside))"
  read -r x y w h <<<"$(inside)"
  xdotool key --window "$wid" F11
  until_true 30 is_at 0 0 1366 768 ||
    fail "no window manager: F11 left the window at $(inside), not 0 0 1366 768"
  # Looked at twice, a moment apart: not only the first picture after it.
  until_true 30 lit && sleep 0.5 && lit ||
    fail "no window manager: full screen shows nothing (brightness $(middle_brightness))"
  echo "no window manager: full screen fills the screen and draws"
  xdotool key --window "$wid" F11
  until_true 30 is_at "$x" "$y" "$w" "$h" ||
    fail "no window manager: back from full screen at $(inside), not $x $y $w $h"
  until_true 30 lit || fail "no window manager: back from full screen it shows nothing"
  stop
  echo "no window manager: and back to ${w}x${h} at $x,$y"
) || exit $?

openbox >"$HOME/wm" 2>&1 &
wm=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
until_true 30 wm_running || { echo "openbox did not start: $(cat "$HOME/wm")" >&2; exit 75; }

start
settle
read -r x y w h <<<"$(inside)"
read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
((top > 0)) || fail "the window manager put no frame round the window"
((x - left >= 0 && y - top >= 0 && x + w + right <= 1366 && y + h + bottom <= 768)) ||
  fail "the frame ($((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))) is not on the 1366x768 screen"
echo "first window: inside ${w}x${h} at $x,$y, frame wholly on the screen"
stop
start
settle
[[ "$(inside)" == "$x $y $w $h" ]] ||
  fail "the first window reopened at $(inside), not where and as large as it was ($x $y $w $h)"
echo "and reopened just there"
xdotool windowsize "$wid" 400 711
until_true 30 has_size 400 711 || fail "the window was not resized to 400x711 ($(inside))"
sleep 1  # for the game to hear of it before it is stopped
stop

start
settle
read -r x y w h <<<"$(inside)"
[[ "$w x $h" == "400 x 711" ]] || fail "the resized window reopened at ${w}x${h}, not 400x711"
echo "reopened at the size it was given: ${w}x${h}"
place="$x $y"
xdotool key --window "$wid" F11
until_true 30 fullscreen || fail "F11 did not make the window full screen"
stop
saved true

start
until_true 30 fullscreen || fail "the window did not reopen in full screen"
until_true 30 has_size 1366 768 || fail "full screen is $(inside)"
xdotool key --window "$wid" F11
until_true 60 is_at $place 400 711 || fail "back from full screen at $(inside), not 400x711 $place"
stop
saved false

start
settle
read -r x y w h <<<"$(inside)"
[[ "$w x $h" == "400 x 711" && "$x $y" == "$place" ]] ||
  fail "after full screen the window reopened at ${w}x${h} $x,$y, not 400x711 $place"
stop
echo "full screen remembered, and left for the window's own size and place"
kill "$wm" 2>/dev/null || true
