#!/bin/sh
# The shipped game's first frames on a fresh data directory, under a virtual
# display: the consent screen, read back with OCR.
#   consent_window_test.sh build/racer
# Needs xvfb-run and tesseract; skips (exit 77) without them.
racer="$1"
for tool in xvfb-run tesseract; do
  command -v "$tool" >/dev/null 2>&1 || { echo "[  SKIPPED ] no $tool"; exit 77; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 RACER_AUDIO=null
xvfb-run -a -s "-screen 0 1280x720x24" "$racer" --data-dir "$data" --width 1280 --height 720 \
  --frame-time 0.02 --frames 20 --screenshot "$data/consent.png" >/dev/null || exit 1
text=$(tesseract "$data/consent.png" - 2>/dev/null)
for want in "Your data, your choice" "Privacy Policy" "Terms & Conditions"; do
  printf '%s' "$text" | grep -qF "$want" || { echo "the consent screen does not show '$want':"; echo "$text"; exit 1; }
done
[ -f "$data/analytics.jsonl" ] && { echo "analytics written before any answer"; exit 1; }
echo "the consent screen asks first"
