#!/usr/bin/env bash
# Whole quorvel-sim runs beside the per-cycle figure: for each case, the
# median of RUNS runs of CYCLES cycles, minus the median of a zero-cycle run
# of the same world (building it, starting and ending the process), divided
# by the cycles; the reference cycle beside the fast one.
#   bench/process_runs.sh [QUORVEL_SIM] [CYCLES] [RUNS]
# Defaults: build/bin/quorvel-sim, 400 cycles, 5 runs. Run it under taskset
# for pinned figures: the runner's all cores are those of the mask.
set -euo pipefail
sim=${1:-build/bin/quorvel-sim}
cycles=${2:-400}
runs=${3:-5}

seconds() {
  local start end
  start=$(date +%s.%N)
  "$sim" "$@" > /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Milliseconds per cycle of a world given by the arguments.
per_cycle() {
  local n=$1
  shift
  local zero full
  zero=$(for _ in $(seq "$runs"); do seconds "$@" --cycles 0; done | median)
  full=$(for _ in $(seq "$runs"); do seconds "$@" --cycles "$n"; done | median)
  awk -v z="$zero" -v f="$full" -v n="$n" 'BEGIN { printf "%.3f", (f - z) * 1000 / n }'
}

echo "quorvel-sim, $cycles cycles, median of $runs runs; cores $("$sim" --help | sed -n 's/All cores here: \([0-9]*\).*/\1/p'); load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-28s %12s %12s %12s %9s\n' case reference fast-1 fast-all ratio-all
for row in "1000x8:--population 1000" "1000x8 intercourse:--population 1000 --intercourse" \
            "1000x32:--population 1000 --nodes 32" "250x8:--population 250" "25x8:--population 25"; do
  name=${row%%:*}
  read -r -a args <<< "${row#*:}"
  ref=$(per_cycle $((cycles / 20 + 1)) "${args[@]}" --reference)
  one=$(per_cycle "$cycles" "${args[@]}" --threads 1)
  all=$(per_cycle "$cycles" "${args[@]}")
  printf '%-28s %10s ms %10s ms %10s ms %8.1fx\n' "$name" "$ref" "$one" "$all" "$(awk -v r="$ref" -v a="$all" 'BEGIN { print r / a }')"
done
