#!/usr/bin/env bash
# Builds the libraries of the web version (SDL2, FreeType, HarfBuzz, SDL2_ttf,
# SDL2_mixer, SQLite, FriBidi) with emscripten from Debian's own source packages, once, into a
# cache folder outside the clone keyed by the package versions. Prints the folder
# (an install prefix: include/, lib/, share/) as the last line of its output.
#
# The sources come through a private apt configuration (its own source list, lists and
# cache folders) that adds deb-src lines for the archive this machine already uses; the
# machine's own apt lists are left alone.
#
# Environment: CM_WEB_CACHE overrides the cache root (default /var/cache/chainmerge-web
# when writable, else $XDG_CACHE_HOME/chainmerge-web).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

# Source package of each library, read from the installed binary package so that the
# key is known without the network.
libs=(libsdl2-2.0-0 libfreetype6 libharfbuzz0b libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libfribidi0)
declare -A srcver
order=()
for b in "${libs[@]}"; do
  line="$(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$b" 2>/dev/null | head -n1)" || true
  if [ -z "$line" ]; then
    echo "web-deps: the package $b is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
  read -r name ver <<<"$line"
  srcver[$name]="$ver"
  order+=("$name")
done

emver="$(emcc -dumpversion 2>/dev/null || true)"
[ -n "$emver" ] || { echo "web-deps: emcc not found (Debian package emscripten)" >&2; exit 1; }
recipe="$(sha256sum "$0" | cut -c1-10)"
manifest="emcc=$emver recipe=$recipe"
for n in "${order[@]}"; do manifest+=" $n=${srcver[$n]}"; done
key="emcc-$emver-$(printf '%s' "$manifest" | sha256sum | cut -c1-16)"

if [ -n "${CM_WEB_CACHE:-}" ]; then
  root="$CM_WEB_CACHE"
elif mkdir -p /var/cache/chainmerge-web 2>/dev/null && [ -w /var/cache/chainmerge-web ]; then
  root=/var/cache/chainmerge-web
else
  root="${XDG_CACHE_HOME:-$HOME/.cache}/chainmerge-web"
fi
mkdir -p "$root"
prefix="$root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# One build at a time per cache; a second caller waits and then finds it done.
exec 9>"$root/.lock"
if ! flock -n 9; then
  echo "web-deps: another build of the web libraries is running; waiting for it"
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

start=$SECONDS
work="$root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log="$work/build.log"
jobs="$(nproc 2>/dev/null || echo 2)"
step=0
total=$((${#order[@]} + 1))
progress() {
  step=$((step + 1))
  printf 'web-deps [%d/%d] %s (%ds so far; full log: %s)\n' "$step" "$total" "$1" $((SECONDS - start)) "$log"
}
fail() {
  echo "web-deps: $1 failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}
run() { "$@" >>"$log" 2>&1; }

# The private apt configuration: deb-src twins of the machine's deb lines.
progress "fetching Debian source packages: ${order[*]}"
apt="$work/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$apt/preferences.d"
: >"$apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # each stanza with Types containing deb, rewritten to deb-src
  awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" \
    >"$apt/sources.list.d/$(basename "$f")"
done
aptopts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
         -o "Dir::Etc::Preferences=$apt/preferences" -o "Dir::Etc::PreferencesParts=$apt/preferences.d"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Dir::State::status=/var/lib/dpkg/status"
         -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
run apt-get "${aptopts[@]}" update || fail "apt-get update (private source lists)"
src="$work/src"
mkdir -p "$src"
for n in "${order[@]}"; do
  (cd "$src" && run apt-get "${aptopts[@]}" source --only-source --download-only "$n=${srcver[$n]}") ||
    fail "apt-get source $n=${srcver[$n]}"
done
# Unpack without patches of our own: dpkg-source applies Debian's.
for d in "$src"/*.dsc; do
  (cd "$src" && run dpkg-source --no-check -x "$d") || fail "unpacking $d"
done
srcdir() {  # the unpacked tree of a source package: NAME-UPSTREAM_VERSION
  local v="${srcver[$1]#*:}"
  echo "$src/$1-${v%-*}"
}

. "$here/tools/web-env.sh"
. "$here/tools/quiet.sh"
flags="-O2"
cm=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")
build_cmake() {  # NAME SOURCE_DIR cmake options...
  local name="$1" dir="$2"
  shift 2
  rm -rf "$work/b-$name"
  # the long steps: a line every 30 s says they are still going
  quietly "$log" "configuring $name" "${cm[@]}" -S "$dir" -B "$work/b-$name" "$@" || exit 1
  quietly "$log" "building $name" cmake --build "$work/b-$name" -j "$jobs" || exit 1
  run cmake --install "$work/b-$name" || fail "installing $name"
}

progress "SDL2 ${srcver[libsdl2]}"
build_cmake sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF

progress "FreeType ${srcver[freetype]}"
build_cmake freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

progress "HarfBuzz ${srcver[harfbuzz]}"
build_cmake harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

progress "SDL2_ttf ${srcver[libsdl2-ttf]}"
build_cmake sdl2ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -Dharfbuzz_DIR="$prefix/lib/cmake/harfbuzz"

progress "SDL2_mixer ${srcver[libsdl2-mixer]} (wave files only)"
build_cmake sdl2mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

progress "SQLite ${srcver[sqlite3]}"
sq="$(srcdir sqlite3)"
mkdir -p "$work/b-sqlite"
(cd "$work/b-sqlite" && run "$sq/configure" --disable-tcl --disable-readline --disable-threadsafe \
   --disable-load-extension && run make sqlite3.c) || fail "generating sqlite3.c"
(cd "$work/b-sqlite" &&
   run emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -c sqlite3.c -o sqlite3.o &&
   run emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
  fail "building SQLite"

progress "FriBidi ${srcver[fribidi]}"
fb="$(srcdir fribidi)"
# Its autotools scripts predate emscripten's own host name; any cross host does, as
# the tables come generated in the source package.
(cd "$fb" && quietly "$log" "configuring fribidi" emconfigure ./configure --host=wasm32-unknown-linux-gnu \
   --disable-shared --enable-static --prefix="$prefix" CFLAGS="$flags" &&
   quietly "$log" "building fribidi" emmake make -C lib -j "$jobs" install) || exit 1

printf '%s\n' "$manifest" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
printf 'web-deps: built in %ds\n' $((SECONDS - start))
echo "$prefix"
