#!/usr/bin/env bash
# Builds the Debian package of Quorvel, build-package/quorvel_<version>_<arch>.deb,
# with Debian's hardening flags and the library dependencies dpkg-shlibdeps
# finds. Install it with
#   sudo apt-get install ./build-package/quorvel_*.deb
# Needs what `scripts/install-deps.sh` installs, and dpkg-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! command -v dpkg-buildflags >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "make-package.sh: dpkg-dev is missing (sudo apt-get install dpkg-dev)" >&2
  exit 1
fi
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORVEL_BUILD_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
# Only what the package holds is built (the tests are not; cpack then does
# not build everything first).
targets=(quorvel quorvel-sim quorvel_icons quorvel_docs)
# The Python module, where pybind11 is installed.
if grep -qx '\.\.\. quorvel_python' <<<"$(cmake --build build-package --target help)"; then
  targets+=(quorvel_python)
fi
cmake --build build-package -j "$jobs" --target "${targets[@]}"
rm -f build-package/quorvel_*.deb
(cd build-package && cpack -G DEB)
ls build-package/quorvel_*.deb
