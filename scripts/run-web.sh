#!/usr/bin/env bash
# Builds the web edition and serves it on this machine; open the address it
# prints in a browser. PORT picks the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh
exec node web/serve.mjs --port "${PORT:-8080}" "$@"
