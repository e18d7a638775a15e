#!/usr/bin/env bash
# Runs per second of a sweep of 64 short runs through quorvel-sim run --jobs,
# with one job and with every core. Each row's cycle runs on one thread, so
# that the figures show how rows scale over processes.
#   bench/sweep_scaling.sh [QUORVEL_SIM] [CYCLES] [POPULATION]
# Defaults: build/bin/quorvel-sim, 2000 cycles, 40 members. JOBS="2 4 8"
# measures those job counts as well.
set -euo pipefail
sim=${1:-build/bin/quorvel-sim}
cycles=${2:-2000}
population=${3:-40}
cores=$(nproc)
folder=$(mktemp -d /tmp/quorvel-bench-XXXXXX)
trap 'rm -rf "$folder"' EXIT

"$sim" sweep --output "$folder/runs.csv" --replicates 16 intercourse=0,1 nodes=8,12 \
  "population=$population" "cycles=$cycles" every=100

# Wall-clock seconds of one whole sweep into a fresh folder.
sweep_seconds() {
  local jobs=$1 out=$folder/out-$1 start end
  rm -rf "$out"
  start=$(date +%s.%N)
  "$sim" run --manifest "$folder/runs.csv" --out "$out" --jobs "$jobs" --threads 1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

echo "64 runs of $population members, $cycles cycles; $cores cores; load $(cut -d' ' -f1 /proc/loadavg)"
one=$(sweep_seconds 1)
printf '%-6s %8s %8s %9s\n' jobs seconds runs/s speed-up
awk -v t="$one" 'BEGIN { printf "%-6d %8.2f %8.2f %9.2f\n", 1, t, 64 / t, 1 }'
for jobs in ${JOBS:-} "$cores"; do
  if [ "$jobs" -le 1 ] || [ "$jobs" -gt "$cores" ]; then
    continue
  fi
  t=$(sweep_seconds "$jobs")
  awk -v j="$jobs" -v t="$t" -v one="$one" 'BEGIN { printf "%-6d %8.2f %8.2f %9.2f\n", j, t, 64 / t, one / t }'
  for run in $(cd "$folder/out-1" && ls); do
    cmp -s "$folder/out-1/$run/world.sim" "$folder/out-$jobs/$run/world.sim" || { echo "$run differs" >&2; exit 1; }
  done
done
echo "every sweep gave the worlds of the one-job sweep"
