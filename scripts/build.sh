#!/usr/bin/env bash
# Configures and builds the game into build/ (or build-asan/ with --sanitize,
# build-nosimd/ with --no-simd: the engine's scalar paths instead of SSE).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
args=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DRACER_SANITIZE=ON -DRACER_BENCH=OFF)
elif [ "${1:-}" = "--no-simd" ]; then
  dir=build-nosimd
  args=(-DCMAKE_BUILD_TYPE=Release -DRACER_SIMD=OFF -DRACER_BENCH=OFF)
fi
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs"
