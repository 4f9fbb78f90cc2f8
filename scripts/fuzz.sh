#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS
# (targets: the racer_fuzz_target lines of fuzz/CMakeLists.txt, e.g. track,
# vehicle, catalogue, prefs). Builds the fuzz build in build-fuzz/ with clang
# (address, undefined-behaviour and leak checks), starts from the saved
# inputs in fuzz/corpus/TARGET and keeps what it finds in
# build-fuzz/corpus/TARGET (copy the interesting ones into fuzz/corpus/ to
# keep them). A crash, a hang (one input over 10 s), a leak or running out
# of memory stops it, leaves the input in build-fuzz/artifacts/TARGET/ and
# exits non-zero. Prints executions per second and coverage at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
bash scripts/setup.sh --fuzz
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRACER_FUZZ=ON -DRACER_TESTS=OFF -DRACER_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target "fuzz_$target" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
work="$dir/corpus/$target"
artifacts="$dir/artifacts/$target"
mkdir -p "$work" "$artifacts"
log="$dir/fuzz-$target.log"
set +e
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$dir/fuzz_$target" "$work" "fuzz/corpus/$target" -dict=fuzz/json.dict \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1
code=$?
set -e
# The last status line: "#N DONE cov: C ft: F corp: ... exec/s: E ..."
status=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
speed=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}')
cov=$(echo "$status" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
features=$(echo "$status" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
crashes=$(ls "$artifacts" | grep -c '^crash-' || true)
hangs=$(ls "$artifacts" | grep -c '^timeout-' || true)
leaks=$(ls "$artifacts" | grep -c '^leak-' || true)
ooms=$(ls "$artifacts" | grep -c '^oom-' || true)
echo "fuzz_$target: ${seconds} s, ${runs:-?} runs, ${speed:-?} exec/s, coverage ${cov:-?} edges" \
     "(${features:-?} features), corpus $(ls "$work" | wc -l) inputs;" \
     "crashes $crashes, hangs $hangs, leaks $leaks, out of memory $ooms (log: $log)"
exit $code
