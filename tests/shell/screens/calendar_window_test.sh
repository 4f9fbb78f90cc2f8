#!/bin/sh
# The shipped game under a virtual display, played with the real mouse and
# keyboard (SDL events from the X server): Yes on the consent screen, the
# house ad's interstitial closed, the welcome dialog's Claim, the main
# screen's Daily Rewards button, Return on the focused Claim button, the
# collect panel's OK, Escape closing the calendar and Escape quitting. The
# store and the save file it leaves say what the clicks and keys did.
#   calendar_window_test.sh build/racer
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
  sleep 6
  # Points of the 1280 x 720 layout (y from the top): the ad card close
  # button, the welcome Claim, the Daily Rewards button.
  for point in "1210 60" "832 457" "1100 560"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 1.5
  done
  xdotool key --window "$window" Return
  sleep 1.5
  xdotool mousemove --window "$window" 640 454 click 1
  sleep 1
  for i in 1 2; do
    xdotool key --window "$window" Escape
    sleep 1
  done
  for i in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; sleep 1; done
  if kill -0 $pid 2>/dev/null; then echo "the game did not quit on Escape from the main screen"; kill $pid; exit 1; fi
  wait $pid
' "$racer" "$data" || exit 1
python3 - "$data" <<'PY'
import json, os, sqlite3, sys
data = sys.argv[1]
rows = dict(sqlite3.connect(os.path.join(data, "prefs.db")).execute("SELECT key, value FROM prefs"))
save = json.load(open(os.path.join(data, "SavedGame.json")))
claimed = [r["isClaimed"] for r in save["dailyRewardsData"]["rewards"]]
problems = []
if rows.get("Currency") != 3000:
    problems.append("currency %r, expected 3000 (welcome 2500 + day 1 500)" % rows.get("Currency"))
if claimed[:2] != [True, False]:
    problems.append("claimed days %r, expected day 1 only" % claimed)
if problems:
    print("; ".join(problems))
    sys.exit(1)
print("the calendar paid day 1 through real clicks and keys:", rows["Currency"], claimed)
PY
