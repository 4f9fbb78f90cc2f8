#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. `--sanitize` runs the
# suite under the address and undefined-behaviour sanitizers instead;
# `--no-simd` runs it on a build without the engine's SSE paths.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-asan
[ "${1:-}" = "--no-simd" ] && dir=build-nosimd
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
