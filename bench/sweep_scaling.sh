#!/usr/bin/env bash
# Runs per second of a sweep of 64 short runs, with one job and with every
# core, through quorvel-sim run --jobs.
#   bench/sweep_scaling.sh [QUORVEL_SIM] [CYCLES] [POPULATION]
# Defaults: build/bin/quorvel-sim, 2000 cycles, 40 members.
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
  "$sim" run --manifest "$folder/runs.csv" --out "$out" --jobs "$jobs"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

echo "64 runs of $population members, $cycles cycles; $cores cores"
one=$(sweep_seconds 1)
all=$(sweep_seconds "$cores")

awk -v one="$one" -v all="$all" -v cores="$cores" 'BEGIN {
  printf "%-10s %8s %10s\n", "jobs", "seconds", "runs/s"
  printf "%-10s %8.2f %10.2f\n", 1, one, 64 / one
  printf "%-10s %8.2f %10.2f\n", cores, all, 64 / all
  printf "speed-up %.2f on %d cores\n", one / all, cores
}'
for run in $(cd "$folder/out-1" && ls); do
  cmp -s "$folder/out-1/$run/world.sim" "$folder/out-$cores/$run/world.sim" || { echo "$run differs" >&2; exit 1; }
done
echo "the worlds of both sweeps are the same"
