#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and builds.
# Usage: tools/setup.sh [--target NAME] BUILD_DIR [extra cmake options...]
#   --target NAME   build only NAME and what it needs (default: everything)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2")
  shift 2
fi
build="${1:-$here/build}"
shift || true

packages=(cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libsdl2-image-dev libasound2-dev libsqlite3-dev sqlite3 libtweeny-dev nlohmann-json3-dev
          libfmt-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb
          xdotool xauth)
packages+=(fonts-noto-core fonts-wqy-microhei)  # fallback fonts for the scripts DejaVu lacks
packages+=(libfribidi-dev libharfbuzz-dev unicode-data)  # bidi, scripts, the Unicode reference tests
# The web version (./play --web, ./test --web) needs these as well.
if [ "${CM_WEB:-0}" = 1 ]; then
  packages+=(emscripten make tcl dpkg-dev nodejs chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing with apt-get: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Other installs may hold the dpkg lock; wait for it rather than fail.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  "${sudo[@]}" "${apt[@]}" update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring the build in $build"
  cmake -S "$here" -B "$build" -G Ninja "$@"
fi
echo "Building ${target[1]:-everything} in $build"
cmake --build "$build" -j "$jobs" "${target[@]}"
