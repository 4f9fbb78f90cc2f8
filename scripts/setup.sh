#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test.
# `--fuzz` adds what the fuzz build needs. Idempotent: quiet when everything
# is present, runs apt-get update only when a package is missing, uses sudo
# when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libopenal-dev
  libfreetype-dev fonts-wqy-microhei libglm-dev nlohmann-json3-dev
  libssl-dev libsqlite3-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri mesa-utils python3 tesseract-ocr xdotool
  clang-format
  libharfbuzz-dev libfribidi-dev fonts-noto-core tesseract-ocr-chi-sim tesseract-ocr-ara
)

# scripts/fuzz.sh also needs clang and its libFuzzer runtime.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
