#!/bin/sh
# The settings screen of the shipped game under a virtual display, set with
# the real mouse and keyboard (SDL events from the X server): Yes on the
# consent screen, the house ad's close button, the welcome dialog's Claim,
# Settings, then clicks on the
# volume bar, Tilt, Auto acceleration, Left, Night, and the graphics list
# opened with a click and set with the arrow keys and Return; Escape twice
# (back to the main screen, which quits). The store it leaves says what the
# clicks did.
#   settings_window_test.sh build/racer
# Needs xvfb-run, xdotool and python3; skips (exit 77) without them.
racer="$1"
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "[  SKIPPED ] no $tool"; exit 77; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 RACER_AUDIO=null
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
  "$0" --data-dir "$1" --width 1280 --height 720 --no-vsync --msaa 0 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^racer$" | head -n 1)
  [ -n "$window" ] || { echo "no game window"; kill $pid; exit 1; }
  sleep 3
  xdotool mousemove --window "$window" 810 535 click 1
  sleep 8
  # Points of the 1280 x 720 layout (y from the top): the close button of
  # the ad card, Claim, Settings, the volume bar a quarter along, Tilt, Auto
  # acceleration, Left, Night.
  for point in "1210 60" "832 457" "1200 31" "395 186" "847 230" "975 316" "975 366" "547 366"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 2
  done
  # The graphics list: open it (on the current level, Medium), one up to
  # the first level, take it.
  xdotool mousemove --window "$window" 470 246 click 1
  sleep 2
  for key in Up Return; do
    xdotool key --window "$window" $key
    sleep 1
  done
  sleep 1
  for i in 1 2; do
    xdotool key --window "$window" Escape
    sleep 1
  done
  for i in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; sleep 1; done
  if kill -0 $pid 2>/dev/null; then echo "the game did not quit on Escape from the main screen"; kill $pid; exit 1; fi
  wait $pid
' "$racer" "$data" || exit 1
python3 - "$data/prefs.db" <<'PY'
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs"))
want = {"MobileControlType": "Tilt", "AutoAcceleration": "True", "LEFT_HANDED": 1,
        "ENVIRONMENT": "Night", "GraphicLevel": 0}
bad = {k: rows.get(k) for k, v in want.items() if rows.get(k) != v}
volume = rows.get("MasterVolume")
if volume is None or not 0.2 <= float(volume) <= 0.3:
    bad["MasterVolume"] = volume
if bad:
    print("store after the clicks:", bad, "expected", want, "and MasterVolume about 0.25")
    sys.exit(1)
print("the clicks and keys set:", {k: rows[k] for k in list(want) + ["MasterVolume"]})
PY
