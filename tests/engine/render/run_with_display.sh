#!/bin/sh
# Runs a test program that opens a window: on the current display when there
# is one, else on a virtual X server (xvfb-run) with the software renderer.
# Without either, the program runs anyway and skips its window tests.
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "$DISPLAY" ]; then
  exec "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
fi
exec "$@"
