# Sourced by the web build scripts: what Debian's emscripten needs around it.
# Its JavaScript tools use node modules from Debian's packages (node-acorn), which a
# node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# emcc keeps the system libraries it builds in its cache; when the packaged one is not
# writable (not root), a copy lives beside the web libraries.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/chainmerge-web/emcache-$(emcc -dumpversion)"
  if [ ! -f "$EM_CACHE/.seeded" ]; then
    mkdir -p "$EM_CACHE"
    echo "Copying emscripten's library cache to $EM_CACHE (once)"
    cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
    touch "$EM_CACHE/.seeded"
  fi
fi
