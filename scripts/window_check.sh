#!/usr/bin/env bash
# The game's window on a 1366 x 768 desktop with a window manager (openbox
# on Xvfb), as a player meets it, run after run with one home folder:
#   - the first window's frame is wholly on the screen;
#   - a window resized by hand reopens at that size;
#   - full screen (F11) is remembered, and leaving it gives back the size
#     and place the window had, in this run and the next.
# Usage: window_check.sh GEMFALL_BINARY. Exits 77 (skipped) without
# xvfb-run, openbox, xdotool or xwininfo (scripts/setup.sh --test).
set -euo pipefail
program=${1:?program}
for tool in xvfb-run openbox xdotool xwininfo xprop; do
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
openbox >"$HOME/wm" 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window ||
  { echo "openbox did not start: $(cat "$HOME/wm")" >&2; exit 75; }

pid="" wid=""
start() {
  "$program" >"$HOME/out" 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 300); do
    # By name: one game runs at a time, and not every start sets _NET_WM_PID
    # before the window shows.
    wid=$(xdotool search --onlyvisible --name '^Gemfall$' 2>/dev/null | head -1) || true
    [[ -n $wid ]] && break
    sleep 0.1
  done
  [[ -n $wid ]] || { cat "$HOME/out" >&2; echo "no window appeared" >&2; exit 75; }
  sleep 2  # the window manager's frame, and the game's fit to it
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
fullscreen() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
saved() { grep -q "\"fullscreen\": $1" "$settings" || fail "settings.json: fullscreen is not $1: $(cat "$settings")"; }

start
read -r x y w h <<<"$(inside)"
read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
((top > 0)) || fail "the window manager put no frame round the window"
((x - left >= 0 && y - top >= 0 && x + w + right <= 1366 && y + h + bottom <= 768)) ||
  fail "the frame ($((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))) is not on the 1366x768 screen"
echo "first window: inside ${w}x${h} at $x,$y, frame wholly on the screen"
xdotool windowsize "$wid" 400 711
sleep 1
stop

start
read -r x y w h <<<"$(inside)"
[[ "$w x $h" == "400 x 711" ]] || fail "the resized window reopened at ${w}x${h}, not 400x711"
echo "reopened at the size it was given: ${w}x${h}"
place="$x $y"
xdotool key --window "$wid" F11
sleep 1.5
fullscreen || fail "F11 did not make the window full screen"
stop
saved true

start
fullscreen || fail "the window did not reopen in full screen"
read -r x y w h <<<"$(inside)"
[[ "$w x $h" == "1366 x 768" ]] || fail "full screen is ${w}x${h}"
xdotool key --window "$wid" F11
sleep 3
read -r x y w h <<<"$(inside)"
[[ "$w x $h" == "400 x 711" && "$x $y" == "$place" ]] ||
  fail "back from full screen at ${w}x${h} $x,$y, not 400x711 $place"
stop
saved false

start
read -r x y w h <<<"$(inside)"
[[ "$w x $h" == "400 x 711" && "$x $y" == "$place" ]] ||
  fail "after full screen the window reopened at ${w}x${h} $x,$y, not 400x711 $place"
stop
echo "full screen remembered, and left for the window's own size and place"
kill "$wm" 2>/dev/null || true
