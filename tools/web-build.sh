#!/usr/bin/env bash
# Sets up and builds the web version: the Debian packages it needs, the desktop build
# (its icon tool draws the page's icons), the libraries (tools/web-deps.sh, cached
# outside the clone) and the game into build-web/; the page ends up in build-web/site.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
start=$SECONDS
echo "web: packages and the icon tool"
CM_WEB=1 "$here/tools/setup.sh" --target web_icons "$here/build"
mkdir -p "$here/build/web-icons"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$here/build/web_icons" "$here/build/web-icons"

echo "web: libraries"
"$here/tools/web-deps.sh" | tee "$here/build/web-deps.out"
deps="$(tail -n1 "$here/build/web-deps.out")"

. "$here/tools/web-env.sh"
echo "web: the game ($((SECONDS - start))s so far)"
# Release is -O3: -Os or -Oz make the code 9% smaller but only 4% once compressed, and
# the menu's first frames and a drag's slow frames slower (bench/README.md).
emcmake cmake -S "$here" -B "$here/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCM_WEB_DEPS="$deps" \
  -DCM_WEB_ICONS="$here/build/web-icons" >"$here/build/web-configure.log" 2>&1 ||
  { cat "$here/build/web-configure.log"; exit 1; }
. "$here/tools/quiet.sh"
quietly "$here/build/web-build.log" "compiling the game for the web" \
  cmake --build "$here/build-web" -j "$(nproc 2>/dev/null || echo 2)"
echo "web: compiler output in $here/build/web-build.log"
echo "web: built in $((SECONDS - start))s: $here/build-web/site"
