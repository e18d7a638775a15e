#!/usr/bin/env bash
# What a whole manifest costs where it is read whole: the check of
# `run --count-rows` and `gather --manifest` over a manifest of ROWS rows, as
# wall seconds and peak memory (GNU time). The rows are read one at a time,
# so the memory should grow with the run ids alone.
#   bench/manifest_whole.sh [QUORVEL_SIM] [ROWS]
# Defaults: build/bin/quorvel-sim, 1000000 rows.
set -euo pipefail
sim=${1:-build/bin/quorvel-sim}
rows=${2:-1000000}
folder=$(mktemp -d /tmp/quorvel-bench-XXXXXX)
trap 'rm -rf "$folder"' EXIT

"$sim" sweep --output "$folder/large.csv" --replicates "$rows" cycles=0
echo "manifest of $rows rows: $(du -h "$folder/large.csv" | cut -f1)"
mkdir -p "$folder/out"

printf '%-28s %10s %10s\n' "command" "seconds" "peak KB"
measure() {
  local name=$1
  shift
  /usr/bin/time -f '%e %M' -o "$folder/time.txt" "$@" > /dev/null 2>&1 || true
  read -r seconds kilobytes < <(tail -n 1 "$folder/time.txt")
  printf '%-28s %10s %10s\n' "$name" "$seconds" "$kilobytes"
}
measure "run --count-rows" "$sim" run --manifest "$folder/large.csv" --count-rows
measure "gather --manifest (none run)" "$sim" gather "$folder/out" --manifest "$folder/large.csv"
