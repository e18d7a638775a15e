#!/usr/bin/env bash
# The same sweep run by GNU parallel, one row per job through {#}, gives the
# files of quorvel-sim's own --jobs run.
#   parallel_sweep_test.sh QUORVEL_SIM
# Exit status 77 (a skip) when GNU parallel is not installed.
set -uo pipefail
sim=$1
here=$(dirname "$0")
source "$here/compare_runs.sh"
if ! command -v parallel >/dev/null 2>&1 || ! parallel --version 2>/dev/null | grep -q "GNU parallel"; then
  echo "SKIP: GNU parallel is not installed (scripts/install-deps.sh --tests installs it)" >&2
  exit 77
fi
folder=$(mktemp -d /tmp/quorvel-parallel-XXXXXX)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$sim" sweep --output "$folder/runs.csv" --replicates 4 population=10,25 drag=0.1,0.2 cycles=300 every=30 \
  || fail "sweep"
rows=$("$sim" run --manifest "$folder/runs.csv" --count-rows) || fail "count"
"$sim" run --manifest "$folder/runs.csv" --out "$folder/jobs" --jobs 4 || fail "--jobs run"
parallel --will-cite --halt now,fail=1 -j 4 \
  "$sim" run --manifest "$folder/runs.csv" --out "$folder/parallel" --threads 1 --row '{#}' ::: $(seq "$rows") \
  || fail "GNU parallel run"
compare_runs "$folder/jobs" "$folder/parallel" "$rows" || fail "GNU parallel and --jobs differ"
"$sim" gather "$folder/parallel" --manifest "$folder/runs.csv" > "$folder/results.csv" || fail "gather"
[ "$(wc -l < "$folder/results.csv")" -eq $((rows + 1)) ] || fail "results.csv does not hold $rows runs"
echo "PASS: $rows runs through GNU parallel equal the --jobs run"
