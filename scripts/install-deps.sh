#!/usr/bin/env bash
# Installs what Quorvel needs on a Debian machine, by package name.
#   install-deps.sh          what building and running the programs needs
#   install-deps.sh --tests  that, and the tools the test command uses
set -euo pipefail

program=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev
         qt6-base-dev qt6-charts-dev qt6-svg-dev libx11-dev)
tests=(xvfb xauth parallel slurm-wlm munge clang libclang-rt-dev
       desktop-file-utils appstream lintian shared-mime-info xdg-utils dpkg-dev ffmpeg
       libglib2.0-bin libfile-mimeinfo-perl)

packages=("${program[@]}")
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=("${tests[@]}") ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
