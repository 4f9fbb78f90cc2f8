#!/bin/sh
# Runs a race-screen picture test: on the current display when there is one,
# else on a virtual X server big enough for a 1920 × 1080 window, with the
# software renderer. Without either the program runs and skips its cases.
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "$DISPLAY" ]; then
  exec "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
fi
exec "$@"
