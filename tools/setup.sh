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
# The web version needs these as well (./play --web: CM_WEB=1); the browser test
# (./test --web: CM_WEB_TEST=1) needs a browser and npm on top. They come without
# Debian's recommended extras, which serving and testing a page never use.
web=()
if [ "${CM_WEB:-0}" = 1 ] || [ "${CM_WEB_TEST:-0}" = 1 ]; then
  web+=(emscripten make tcl dpkg-dev nodejs brotli)  # brotli: the pre-compressed page files
fi
if [ "${CM_WEB_TEST:-0}" = 1 ]; then
  web+=(chromium)
  command -v npm >/dev/null 2>&1 || web+=(npm)
fi
. "$here/tools/quiet.sh"
log="$build/setup.log"
# missing NAME...: the packages of the list that are not installed yet
missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t need < <(missing "${packages[@]}")
mapfile -t need_web < <(missing "${web[@]}")
if ((${#need[@]} + ${#need_web[@]})); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Other installs may hold the dpkg lock; wait for it rather than fail.
  apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  echo "Installing with apt-get: ${need[*]} ${need_web[*]} (log: $log)"
  quietly "$log" "apt-get update" "${apt[@]}" update
  if ((${#need[@]})); then
    quietly "$log" "apt-get install" "${apt[@]}" install -y "${need[@]}"
  fi
  if ((${#need_web[@]})); then
    quietly "$log" "apt-get install (web)" "${apt[@]}" install -y --no-install-recommends "${need_web[@]}"
  fi
fi

jobs="$(nproc 2>/dev/null || echo 2)"
# step LABEL COMMAND...: for the web scripts the desktop build is a side step, so its
# compiler lines go to the log; otherwise they show.
step() {
  if [ "${CM_WEB:-0}" = 1 ] || [ "${CM_WEB_TEST:-0}" = 1 ]; then
    quietly "$log" "$@"
  else
    shift
    "$@"
  fi
}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring the build in $build"
  step configuring cmake -S "$here" -B "$build" -G Ninja "$@"
fi
echo "Building ${target[1]:-everything} in $build"
step building cmake --build "$build" -j "$jobs" "${target[@]}"
