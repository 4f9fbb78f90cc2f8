#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game. Without a display it runs
# a headless race instead and prints its results.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/racer "$@"
