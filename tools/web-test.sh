#!/usr/bin/env bash
# The browser test of the web version (./test --web): builds it (tools/web-build.sh),
# installs the test's npm packages (puppeteer-core, which downloads no browser), and
# runs tests/web/web_test.js in Debian's chromium. Captures land in build-web/test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export CM_WEB_TEST=1  # setup.sh adds the browser and npm to what the page needs
"$here/tools/web-build.sh"
cmake --build "$here/build" --target chainmerge  # the desktop capture the menu is compared with
cd "$here/tests/web"
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.lock-installed; then
  echo "web test: installing the npm packages of tests/web"
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.lock-installed
fi
echo "web test: chromium as a phone"
node web_test.js --site "$here/build-web/site" --exe "$here/build/app/chainmerge" --out "$here/build-web/test" "$@"
