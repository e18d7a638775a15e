#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test command does, on all cores.
#   fuzz.sh [SECONDS [TARGET...]]     default 600 seconds each, targets reader and fields
# New inputs are kept in build-fuzz/fuzz-corpus/<target>/ and reused by the
# next run; a crash leaves its input in build-fuzz/fuzz-artifacts/ and makes
# the script exit with failure. To rerun one input:
#   build-fuzz/bin/fuzz_reader build-fuzz/fuzz-artifacts/reader-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(reader fields)
fi
cores=$(nproc 2>/dev/null || echo 2)

command -v clang++ > /dev/null 2>&1 || { echo "fuzz.sh: clang++ is not installed" >&2; exit 2; }
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON > /dev/null
cmake --build build-fuzz -j "$cores"

status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/fuzz-corpus/$target
  mkdir -p "$corpus" build-fuzz/fuzz-artifacts
  echo "fuzz.sh: $target for $seconds s on $cores cores"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/bin/fuzz_$target" -fork="$cores" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/fuzz-artifacts/$target-" \
      "$corpus" "tests/fuzz/corpus/$target" || status=1
done
exit $status
