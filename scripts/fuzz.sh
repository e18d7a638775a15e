#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test command does, on every core
# (libFuzzer's fork mode: one job per core at a time, each on a part of the
# corpus, their new inputs merged back).
#   fuzz.sh [SECONDS [TARGET...]]     default 600 seconds each; targets reader and fields
# New inputs are kept in build-fuzz/fuzz-corpus/<target>/ and reused by the
# next run; the log of each target is build-fuzz/fuzz-logs/<target>.log. A crash
# leaves its input in build-fuzz/fuzz-artifacts/ and makes the script exit
# with failure. To rerun one input:
#   build-fuzz/bin/fuzz_reader build-fuzz/fuzz-artifacts/reader-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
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
  corpus=$root/build-fuzz/fuzz-corpus/$target
  logs=$root/build-fuzz/fuzz-logs
  artifacts=$root/build-fuzz/fuzz-artifacts
  mkdir -p "$corpus" "$logs" "$artifacts"
  echo "fuzz.sh: $target for $seconds s on $cores cores"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$root/build-fuzz/bin/fuzz_$target" -fork="$cores" -max_total_time="$seconds" -timeout=25 \
      -rss_limit_mb=2560 -artifact_prefix="$artifacts/$target-" \
      "$corpus" "$root/tests/fuzz/corpus/$target" > "$logs/$target.log" 2>&1 || status=1
  # The last progress line: inputs run, coverage, corpus, faults found.
  grep -E '^#[0-9]+: cov:' "$logs/$target.log" | tail -1 || true
  if grep -q -E "ERROR: |runtime error|check failed" "$logs/$target.log"; then
    status=1
    echo "fuzz.sh: $target found a fault; see $logs/$target.log and $artifacts" >&2
  fi
done
exit $status
