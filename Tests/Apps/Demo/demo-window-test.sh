#!/usr/bin/env bash
# The demo in a real window under Xvfb, driven as a viewer would: the window opens at its size
# and keeps it, f goes full screen and back, a click on the video shows the controls, a click
# on the settings button opens the host's menu, choosing a quality switches it, the space key
# pauses, a screenshot of the screen shows video and skin, a window grown to a tablet's size is
# laid out for a tablet, and every key the help lists does what it says.
# Usage: demo-window-test.sh ZUVO_DEMO_BINARY OUT_DIR. Exits 77 (skipped) when Xvfb cannot start.
set -uo pipefail
demo=$1
out=$2
mkdir -p "$out"
log="$out/demo.log"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: Xvfb or xdotool is not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
display=":$((90 + RANDOM % 500))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$demo_pid" "$xvfb" 2>/dev/null; wait 2>/dev/null; }
demo_pid=""
trap cleanup EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
if ! DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "skipped: Xvfb could not start on $display"; cat "$out/xvfb.log"; exit 77
fi

# Under AddressSanitizer, Mesa's GL driver (loaded by SDL's window renderer) keeps a few hundred
# bytes of a closed window's context and is unloaded before LeakSanitizer can name it, so no
# suppression can match it: leak checks stay off for this process (memory errors are still
# caught), and the headless demo tests check the kit's own leaks.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi
DISPLAY=$display SDL_VIDEODRIVER=x11 "$demo" --duration 60 --size 960x540 >"$log" 2>&1 &
demo_pid=$!

fail() { echo "FAIL: $*"; DISPLAY=$display xdotool getwindowgeometry "$window"; echo "--- demo log"; cat "$log"; exit 1; }
# wait_for PATTERN SECONDS: the line of the log that matches, once it appears.
wait_for() {
  for _ in $(seq $(( $2 * 10 ))); do
    if line=$(grep -m1 -E "$1" "$log"); then echo "$line"; return 0; fi
    kill -0 "$demo_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
count() { grep -c -E "$1" "$log"; }

wait_for '^state: playing' 20 >/dev/null || fail "the demo never reached playing"
window=$(DISPLAY=$display xdotool search --sync --name 'zuvo-demo' | head -1)
[ -n "$window" ] || fail "no window titled zuvo-demo"
DISPLAY=$display xdotool windowmove --sync "$window" 0 0
DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.5
click() { DISPLAY=$display xdotool mousemove --window "$window" "$1" "$2" click 1; }
key() { DISPLAY=$display xdotool key --window "$window" "$1"; }
geometry() { DISPLAY=$display xdotool getwindowgeometry "$window" | sed -nE 's/.*Geometry: ([0-9]+x[0-9]+).*/\1/p'; }
# wait_geometry WxH: the window takes that size within a few seconds.
wait_geometry() {
  for _ in $(seq 50); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
full_screen_lines() { grep -c -E "^full screen: $1" "$log"; }

# Playing in a landscape window is not full screen: the window keeps its size, and f goes full
# screen (the skin told, the window covering the 1280x800 screen) and back, each press once.
wait_geometry 960x540 || fail "the window is $(geometry) after start, not 960x540"
[ "$(full_screen_lines on)" -eq 0 ] || fail "full screen without the viewer asking"
key f
wait_geometry 1280x800 || fail "f did not make the window cover the screen: $(geometry)"
[ "$(full_screen_lines on)" -eq 1 ] || fail "the skin did not enter full screen once on f"
key f
wait_geometry 960x540 || fail "a second f did not bring the window back: $(geometry)"
[ "$(full_screen_lines off)" -eq 1 ] || fail "the skin did not leave full screen on the second f"
# A double click is the other way in, esc a way out.
DISPLAY=$display xdotool mousemove --window "$window" 480 200 click --repeat 2 --delay 80 1
wait_geometry 1280x800 || fail "a double click did not make the window cover the screen: $(geometry)"
[ "$(full_screen_lines on)" -eq 2 ] || fail "the skin did not enter full screen on the double click"
key Escape
wait_geometry 960x540 || fail "esc did not leave full screen: $(geometry)"
[ "$(full_screen_lines off)" -eq 2 ] || fail "the skin did not leave full screen on esc"
DISPLAY=$display xdotool windowmove --sync "$window" 0 0
# The controls that f brought up hide by themselves; the clicks below start from there.
for _ in $(seq 60); do grep -E '^controls: ' "$log" | tail -1 | grep -q hidden && break; sleep 0.1; done

# A tap on the video shows the controls, or hides them when they are up; the demo reports
# where the settings button is while they show, so tap until they are up.
controls_up() { grep -E '^controls: ' "$log" | tail -1 | grep -q 'settings button at'; }
show_controls() {
  for _ in 1 2 3; do
    controls_up && return 0
    click 480 200
    sleep 1
  done
  controls_up
}
show_controls || fail "the controls never showed the settings button"
at=$(grep -E '^controls: settings button at' "$log" | tail -1 | sed -E 's/.* at ([0-9]+),([0-9]+).*/\1 \2/')
click $at
wait_for '^menu: open' 5 >/dev/null || fail "the settings button did not open the menu"

# "menu: row N 'TITLE' at X,Y" for each row shown; open the quality list, then take another quality.
quality_row=$(grep -E "^menu: row [0-9]+ '.*(Quality|Качество).*' at" "$log" | tail -1)
[ -n "$quality_row" ] || fail "no quality entry in the menu"
click $(echo "$quality_row" | sed -E 's/.* at ([0-9]+),([0-9]+).*/\1 \2/')
sleep 0.5
before=$(count '^quality: ')
choice=$(grep -E "^menu: row [0-9]+ '   [^<].*' at" "$log" | tail -1)
[ -n "$choice" ] || fail "the quality list offers nothing to choose"
click $(echo "$choice" | sed -E 's/.* at ([0-9]+),([0-9]+).*/\1 \2/')
for _ in $(seq 100); do [ "$(count '^quality: ')" -gt "$before" ] && break; sleep 0.1; done
[ "$(count '^quality: ')" -gt "$before" ] || fail "choosing $choice did not switch the quality"

wait_for '^state: playing' 10 >/dev/null
sleep 1
DISPLAY=$display xdotool key --window "$window" space
for _ in $(seq 50); do grep -q '^state: paused' "$log" && break; sleep 0.1; done
grep -q '^state: paused' "$log" || fail "space did not pause"

# The controls are up over the paused picture (a tap brings them back if not); the screenshot
# shows both.
show_controls || fail "the controls do not show over the paused picture"
sleep 0.5
DISPLAY=$display import -window root "$out/window.png" || fail "no screenshot"
echo "screenshot: $out/window.png"
# Video and skin: the window's part of the screen is far from one flat colour, and holds the
# skin's white glyphs.
spread=$(convert "$out/window.png" -crop 960x540+0+0 -colorspace gray -format '%[fx:standard_deviation]' info:)
white=$(convert "$out/window.png" -crop 960x540+0+0 -fuzz 8% -fill black +opaque white -fill white -opaque white \
        -colorspace gray -format '%[fx:mean]' info:)
echo "screenshot spread $spread, white share $white"
awk -v s="$spread" -v w="$white" 'BEGIN { exit !(s > 0.05 && w > 0.001) }' || fail "the screenshot shows no video with skin"

# A window grown to a tablet's size is laid out for a tablet at once, not at the next load, and
# one shrunk again for a phone.
laid_out_for() {
  for _ in $(seq 50); do
    [ "$(grep -E '^laid out for the ' "$log" | tail -1)" = "laid out for the $1 class" ] && return 0
    sleep 0.1
  done
  return 1
}
DISPLAY=$display xdotool windowsize --sync "$window" 1024 768
laid_out_for tablet-small || fail "a 1024x768 window was not laid out for a tablet"
DISPLAY=$display xdotool windowsize --sync "$window" 800 450
laid_out_for phone || fail "an 800x450 window was not laid out for a phone"

# Every key the help lists. Each takes effect before the next is pressed.
help=$("$demo" --help)
for listed in "space play/pause" "left/right seek 15 s" "up/down volume" "f full screen" "m settings menu" \
              "s subtitles menu" "p picture in picture" "q quit"; do
  echo "$help" | grep -q "$listed" || fail "the help no longer lists '$listed'"
done
DISPLAY=$display xdotool windowsize --sync "$window" 960 540
# ensure_playing: space if the last state is a pause, until the last state is playing.
last_state() { grep -E '^state: ' "$log" | tail -1; }
ensure_playing() {
  last_state | grep -q '^state: paused' && key space
  for _ in $(seq 50); do last_state | grep -q '^state: playing' && return 0; sleep 0.1; done
  return 1
}
ensure_playing || fail "space did not resume playback ($(last_state))"
seconds() { grep -E '^time: ' "$log" | tail -1 | sed -E 's/^time: ([0-9]+):([0-9]+).*/\1 \2/' | awk '{ print $1 * 60 + $2 }'; }
before=$(seconds)
key Right
for _ in $(seq 50); do [ "$(( $(seconds) - before ))" -ge 14 ] && break; sleep 0.1; done
[ "$(( $(seconds) - before ))" -ge 14 ] || fail "right did not seek 15 s ahead (from $before to $(seconds))"
before=$(seconds)
key Left
for _ in $(seq 50); do [ "$(( before - $(seconds) ))" -ge 10 ] && break; sleep 0.1; done
[ "$(( before - $(seconds) ))" -ge 10 ] || fail "left did not seek back (from $before to $(seconds))"
volume() { grep -E '^volume: ' "$log" | tail -1 | sed -E 's/^volume: ([0-9]+)%.*/\1/'; }
key Down
for _ in $(seq 30); do [ "$(volume)" = 90 ] && break; sleep 0.1; done
[ "$(volume)" = 90 ] || fail "down did not lower the volume to 90% ($(volume))"
key Up
for _ in $(seq 30); do [ "$(volume)" = 100 ] && break; sleep 0.1; done
[ "$(volume)" = 100 ] || fail "up did not raise the volume back to 100% ($(volume))"
menus=$(count '^menu: open')
key m
for _ in $(seq 30); do [ "$(count '^menu: open')" -gt "$menus" ] && break; sleep 0.1; done
[ "$(count '^menu: open')" -gt "$menus" ] || fail "m did not open the settings menu"
key Escape
sleep 0.5
menus=$(count '^menu: open')
key s
for _ in $(seq 30); do [ "$(count '^menu: open')" -gt "$menus" ] && break; sleep 0.1; done
sleep 0.3
tail -8 "$log" | grep -q "^menu: row [0-9]* '.*English' at" || fail "s did not open the subtitle list"
key Escape

# p opens the floating window: small, at the screen's corner, with the video and its own
# controls; its pause button pauses, its close button returns to the main window.
ensure_playing || fail "playback did not resume before picture in picture ($(last_state))"
key p
wait_for '^picture in picture: on' 5 >/dev/null || fail "p did not open picture in picture"
pip=$(DISPLAY=$display xdotool search --sync --name 'zuvo-demo picture in picture' | head -1)
[ -n "$pip" ] || fail "no picture-in-picture window"
pip_geometry=$(DISPLAY=$display xdotool getwindowgeometry "$pip" | sed -nE 's/.*Geometry: ([0-9]+x[0-9]+).*/\1/p')
[ "$pip_geometry" = 384x216 ] || fail "the picture-in-picture window is $pip_geometry"
sleep 1
DISPLAY=$display import -window "$pip" "$out/pip.png" || fail "no screenshot of the picture-in-picture window"
echo "screenshot: $out/pip.png"
pip_spread=$(convert "$out/pip.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
awk -v s="$pip_spread" 'BEGIN { exit !(s > 0.05) }' || fail "the picture-in-picture window shows no video ($pip_spread)"
pauses=$(count '^state: paused')
DISPLAY=$display xdotool mousemove --window "$pip" 192 194 click 1
for _ in $(seq 50); do [ "$(count '^state: paused')" -gt "$pauses" ] && break; sleep 0.1; done
[ "$(count '^state: paused')" -gt "$pauses" ] || fail "the picture-in-picture pause button did not pause"
DISPLAY=$display xdotool mousemove --window "$pip" 364 20 click 1
wait_for '^picture in picture: off' 5 >/dev/null || fail "the close button did not end picture in picture"
for _ in $(seq 30); do DISPLAY=$display xdotool search --name 'zuvo-demo picture in picture' >/dev/null || break; sleep 0.1; done
DISPLAY=$display xdotool search --name 'zuvo-demo picture in picture' >/dev/null && fail "the picture-in-picture window stayed"

key q
for _ in $(seq 50); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo_pid" 2>/dev/null && fail "q did not quit"
wait "$demo_pid" || fail "the demo quit with status $?"
demo_pid=""
echo "PASS"
