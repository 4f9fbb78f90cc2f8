#!/bin/sh
# Start-up time of the game for a returning player, under a virtual display:
# runs build/bench_start five times (a fresh data directory each) and prints
# each split and the median of the total without the splash's wait.
#   bench/shell/start_timing.sh [build/bench_start]
bench="${1:-build/bench_start}"
command -v xvfb-run >/dev/null 2>&1 || { echo "needs xvfb-run"; exit 77; }
export LIBGL_ALWAYS_SOFTWARE=1 RACER_AUDIO=null
totals=""
for i in 1 2 3 4 5; do
  data=$(mktemp -d)
  line=$(xvfb-run -a -s "-screen 0 1280x720x24" "$bench" --data-dir "$data") || { rm -rf "$data"; exit 1; }
  rm -rf "$data"
  echo "$line"
  totals="$totals $(echo "$line" | sed 's/.*total without the wait \([0-9]*\) ms.*/\1/')"
done
median=$(echo $totals | tr ' ' '\n' | sort -n | sed -n 3p)
echo "median total without the wait: $median ms (budget 1000 ms)"
