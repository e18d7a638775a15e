#!/usr/bin/env bash
# The web edition in headless Chromium (and Firefox where it is installed):
# builds the site (incrementally),
# serves it twice (cross-origin isolated, with threads, and not, on one
# thread) and drives the page with playwright-core.
#   browser_test.sh QUORVEL_SIM OUTPUT_DIR
# Exits 77 (a skip) when emscripten, node's packages or chromium are missing.
set -euo pipefail
sim=$1
out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)

skip() {
  echo "SKIPPED: $1"
  exit 77
}
command -v emcmake > /dev/null 2>&1 || skip "emscripten is not installed (scripts/install-deps.sh --tests)"
command -v node > /dev/null 2>&1 || skip "node is not installed (scripts/install-deps.sh --tests)"
chromium=${QUORVEL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || skip "chromium is not installed (scripts/install-deps.sh --tests)"
[ -d "$root/web/node_modules/playwright-core" ] || skip "web/node_modules is missing (scripts/install-deps.sh --tests)"

QUORVEL_JOBS=${QUORVEL_JOBS:-2} "$root/scripts/build-web.sh"
mkdir -p "$out"

servers=()
stop_servers() {
  for pid in "${servers[@]}"; do
    kill "$pid" 2> /dev/null || true
  done
}
trap stop_servers EXIT

# Starts a server on a free port; its address is written to the file given.
serve() {
  local log=$1
  shift
  node "$root/web/serve.mjs" --port 0 --root "$root/build-web/site" "$@" > "$log" 2>&1 &
  servers+=($!)
  for _ in $(seq 1 100); do
    if grep -q '^http://' "$log"; then
      return 0
    fi
    sleep 0.1
  done
  echo "the web server did not start:" >&2
  cat "$log" >&2
  exit 1
}
serve "$out/isolated.log"
serve "$out/plain.log" --no-isolation

# Firefox is checked too where it is installed (the check says so when not).
firefox=${QUORVEL_FIREFOX:-$(command -v firefox-esr || command -v firefox || true)}

QUORVEL_SIM=$sim QUORVEL_CHROMIUM=$chromium QUORVEL_FIREFOX=$firefox \
  QUORVEL_WEB_ISOLATED=$(grep -m1 '^http://' "$out/isolated.log") \
  QUORVEL_WEB_PLAIN=$(grep -m1 '^http://' "$out/plain.log") \
  node "$root/tests/web/browser_test.mjs" "$out"
