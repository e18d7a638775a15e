#!/usr/bin/env bash
# How long a task of a large sweep takes to start: `run --row I` of a
# manifest of ROWS one-cycle rows against the same row of a 10-row manifest,
# as the median wall time of several calls and the peak memory (GNU time).
#   bench/manifest_start.sh [QUORVEL_SIM] [ROWS]
# Defaults: build/bin/quorvel-sim, 1000000 rows.
set -euo pipefail
sim=${1:-build/bin/quorvel-sim}
rows=${2:-1000000}
folder=$(mktemp -d /tmp/quorvel-bench-XXXXXX)
trap 'rm -rf "$folder"' EXIT

"$sim" sweep --output "$folder/large.csv" --replicates "$rows" cycles=0
"$sim" sweep --output "$folder/small.csv" --replicates 10 cycles=0
echo "manifest of $rows rows: $(du -h "$folder/large.csv" | cut -f1)"

# Median wall seconds and peak resident kilobytes of one task's start.
measure() {
  local manifest=$1 row=$2 times=() i peak=0
  for i in $(seq 1 7); do
    rm -rf "$folder/out"
    /usr/bin/time -f '%e %M' -o "$folder/time.txt" "$sim" run --manifest "$manifest" --out "$folder/out" \
      --row "$row" --threads 1 > /dev/null
    read -r seconds kilobytes < "$folder/time.txt"
    times+=("$seconds")
    [ "$kilobytes" -le "$peak" ] || peak=$kilobytes
  done
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)" "$peak"
}

read -r small_s small_kb < <(measure "$folder/small.csv" 10)
read -r first_s first_kb < <(measure "$folder/large.csv" 1)
read -r last_s last_kb < <(measure "$folder/large.csv" "$rows")
printf '%-28s %10s %10s\n' "task" "seconds" "peak KB"
printf '%-28s %10s %10s\n' "row 10 of 10" "$small_s" "$small_kb"
printf '%-28s %10s %10s\n' "row 1 of $rows" "$first_s" "$first_kb"
printf '%-28s %10s %10s\n' "row $rows of $rows" "$last_s" "$last_kb"
