#!/usr/bin/env bash
# Installs what Quorvel needs on a Debian machine, by package name.
#   install-deps.sh          what building and running the programs needs
#   install-deps.sh --tests  that, and the tools the test command uses
#   install-deps.sh --web    that, and what the web edition is built with
#                            (--tests includes it, and Chromium for its tests)
set -euo pipefail

program=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev
         qt6-base-dev qt6-charts-dev qt6-svg-dev libx11-dev
         python3-dev python3-pybind11 python3-numpy)
tests=(xvfb xauth parallel slurm-wlm munge clang libclang-rt-dev
       desktop-file-utils appstream lintian shared-mime-info xdg-utils dpkg-dev ffmpeg
       libglib2.0-bin libfile-mimeinfo-perl
       python3-pytest jupyter-nbconvert python3-matplotlib python3-ipykernel)
# The cross builds of scripts/cross-check.sh and the functions' reference.
tests+=(g++-aarch64-linux-gnu g++-i686-linux-gnu g++-mingw-w64-x86-64-posix qemu-user-static
        wine wine64 emscripten nodejs python3-mpmath)

# The web edition: emscripten, and node with npm for the page's packages
# (installed from web/package-lock.json below). A node that came with its
# own npm is kept: Debian's npm package would conflict with it.
web=(emscripten nodejs)
command -v npm > /dev/null 2>&1 || web+=(npm)

packages=("${program[@]}")
want_web=0
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=("${tests[@]}" "${web[@]}" chromium firefox-esr); want_web=1 ;;
    --web) packages+=("${web[@]}"); want_web=1 ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# The page's packages, exactly as the lock file names them.
web_dir="$(cd "$(dirname "$0")/.." && pwd)/web"
if [ "$want_web" -eq 1 ] && { [ ! -d "$web_dir/node_modules/esbuild" ] ||
     [ "$web_dir/package-lock.json" -nt "$web_dir/node_modules/.package-lock.json" ]; }; then
  npm ci --prefix "$web_dir" --no-audit --no-fund
fi
