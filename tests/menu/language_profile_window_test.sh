#!/bin/sh
# The shipped game under a virtual display, with the real mouse and
# keyboard (SDL events from the X server): Yes on the consent screen, then
# العربية on the first-run language screen of the splash, the interstitial
# closed and the welcome claimed; then the profile: the summary opened, an
# avatar chosen, a name typed and saved, and Escape quits from the main
# screen. The save file must hold Arabic and the store the name and avatar.
#   language_profile_window_test.sh build/racer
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
  # The language screen shows for a moment while the menu loads: the Arabic
  # button (third of seven) is clicked a few times over that moment; once
  # the menu is up the same point is on the welcome dialog'"'"'s dark backdrop.
  for i in 1 2 3 4 5 6 7 8; do
    sleep 0.3
    xdotool mousemove --window "$window" 480 530 click 1
  done
  sleep 4
  xdotool mousemove --window "$window" 1210 60 click 1
  sleep 1
  # Claim, the gift of the day closed, the profile summary (lower left), avatar 4,
  # the name field.
  for point in "832 457" "750 464" "234 660" "842 252" "780 328"; do
    xdotool mousemove --window "$window" $point click 1
    sleep 1.5
  done
  xdotool type --delay 120 "Li Wei"
  sleep 0.5
  # Save; the dialog closes 1.5 s after its message.
  xdotool mousemove --window "$window" 882 527 click 1
  sleep 4
  xdotool key --window "$window" Escape
  for i in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; sleep 1; done
  if kill -0 $pid 2>/dev/null; then echo "the game did not quit on Escape from the main screen"; kill $pid; exit 1; fi
  wait $pid
' "$racer" "$data" || exit 1
python3 - "$data" <<'PY'
import json, sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1] + "/prefs.db").execute("SELECT key, value FROM prefs"))
want = {"PlayerName": "Li Wei", "SELECTED_AVATAR": 4, "LANGUAGE_SELECTED": 1}
bad = {k: rows.get(k) for k, v in want.items() if rows.get(k) != v}
language = json.load(open(sys.argv[1] + "/SavedGame.json")).get("language")
if bad or language != 1:
    print("after the clicks:", bad, "language", language, "expected", want, "and language 1 (Arabic)")
    sys.exit(1)
print("the clicks and keys chose Arabic and saved the profile:", {k: rows[k] for k in want})
PY
