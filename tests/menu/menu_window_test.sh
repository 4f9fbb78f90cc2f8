#!/bin/sh
# The shipped game under a virtual display, played with the real mouse and
# keyboard (SDL events from the X server): Yes on the consent screen, the
# house ad's interstitial closed (the menu's start requests one), the
# welcome dialog's Claim, then
# Career, Select, and Escape three times (track select, vehicle select, the
# main screen, which quits). The store it leaves says what the clicks did.
#   menu_window_test.sh build/racer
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
  # The consent screen of a first run: Yes, then the splash leads to the menu.
  xdotool mousemove --window "$window" 810 535 click 1
  sleep 6
  # The interstitial at the start of the menu: its close button, top right.
  xdotool mousemove --window "$window" 1210 60 click 1
  sleep 1
  # Points of the 1280 x 720 layout (y from the top): Claim, Career, Select.
  for point in "832 457" "264 350" "1110 653"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 1.5
  done
  for i in 1 2 3; do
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
want = {"IsFirsttime": 1, "WELCOME_REWARD": 1, "Currency": 2500, "SelectedVehicle": 0}
bad = {k: rows.get(k) for k, v in want.items() if rows.get(k) != v}
if bad:
    print("store after the clicks:", bad, "expected", want)
    sys.exit(1)
print("the clicks and keys reached the menu:", {k: rows[k] for k in want})
PY
