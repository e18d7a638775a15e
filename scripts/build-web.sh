#!/usr/bin/env bash
# Builds the web edition into build-web/site: the core compiled to
# WebAssembly with emscripten (one module for one thread, one for threads)
# and the page's TypeScript bundled with esbuild from web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

for tool in emcmake node npm; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "build-web.sh: $tool is not installed (scripts/install-deps.sh --web installs it)" >&2
    exit 1
  fi
done
# Debian's emscripten finds its JavaScript tools among Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ ! -d web/node_modules/esbuild ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  npm ci --prefix web --no-audit --no-fund
fi
mkdir -p build-web
emcmake cmake -S web -B build-web/wasm -DCMAKE_BUILD_TYPE=Release > build-web/configure.log 2>&1 ||
  { cat build-web/configure.log >&2; exit 1; }
cmake --build build-web/wasm -j "$jobs"
rm -rf build-web/site
node web/build.mjs build-web/site
for f in quorvel.js quorvel.wasm quorvel-mt.js quorvel-mt.wasm quorvel-mt.worker.js; do
  cp "build-web/wasm/$f" build-web/site/
done
echo "build-web.sh: the site is in build-web/site ($(du -sk build-web/site | cut -f1) KB)"
