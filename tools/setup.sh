#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and builds.
# Usage: tools/setup.sh BUILD_DIR [extra cmake options...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
shift || true

packages=(cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libsdl2-image-dev libsqlite3-dev sqlite3 libtweeny-dev nlohmann-json3-dev libfmt-dev
          fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool xauth)
# The web version (./play --web, ./test --web) needs these as well.
if [ "${CM_WEB:-0}" = 1 ]; then
  packages+=(emscripten make tcl dpkg-dev python3 nodejs chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja "$@" >/dev/null
fi
cmake --build "$build" -j "$jobs"
