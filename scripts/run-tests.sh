#!/usr/bin/env bash
# Builds everything and runs every test, then builds the core once more with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs its tests again.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

# The core and quorvel-sim built for ARM64, 32-bit x86, Windows and
# WebAssembly and run under emulation: the same worlds as here, byte for byte.
# (A target whose tools are missing is skipped, and said so.)
status=0
./scripts/cross-check.sh || status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
  exit $status
fi

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The fuzz targets, built with clang in their own folder and run for a
# bounded time on the seed corpus in the tree (about a minute in all); a
# crash fails the run and leaves its input in build-fuzz/fuzz-artifacts/.
if command -v clang++ > /dev/null 2>&1; then
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
else
  echo "run-tests.sh: SKIPPED the fuzz targets: clang++ is not installed" \
       "(scripts/install-deps.sh --tests installs clang and libclang-rt-dev)"
fi
