#!/usr/bin/env bash
# Submits a manifest of Quorvel runs to Slurm: one job array whose tasks each
# run a block of rows, and a gather job that waits for the array and writes
# OUTDIR/results.csv.
#
#   sweep-slurm.sh [options] MANIFEST OUTDIR
#     --rows-per-task K     rows run by one array task (1); task t runs rows
#                           t*K+1 to t*K+K
#     --throttle P          at most P array tasks at once (the % of --array)
#     --cpus-per-task C     cores per task; a task runs its rows on them (1)
#     --checkpoint-every N  save each world every N cycles, so that a task
#                           stopped by its time limit carries on when the
#                           sweep is submitted again
#     --sim PATH            the quorvel-sim to run (default: on PATH)
#     --sbatch ARG          one more argument for both sbatch calls, such as
#                           --partition=long or --time=2:00:00 (repeatable)
#     --dry-run             write the job scripts and show the sbatch calls
#
# The manifest is checked before anything is submitted. Finished runs are
# skipped, so submitting the same sweep again after a time limit or a node
# failure runs only what is left. Prints the two job ids.
set -euo pipefail

usage() {
  sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

rows_per_task=1
throttle=""
cpus=1
checkpoint=""
sim=""
dry_run=0
extra=()
positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rows-per-task) rows_per_task=${2:?}; shift 2 ;;
    --throttle) throttle=${2:?}; shift 2 ;;
    --cpus-per-task) cpus=${2:?}; shift 2 ;;
    --checkpoint-every) checkpoint=${2:?}; shift 2 ;;
    --sim) sim=${2:?}; shift 2 ;;
    --sbatch) extra+=("${2:?}"); shift 2 ;;
    --dry-run) dry_run=1; shift ;;
    -h|--help) usage ;;
    -*) echo "sweep-slurm.sh: unknown option $1" >&2; usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -eq 2 ] || usage
whole_number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "sweep-slurm.sh: $1 needs a whole number of 1 or more, not '$2'" >&2; exit 2; }; }
whole_number --rows-per-task "$rows_per_task"
whole_number --cpus-per-task "$cpus"
[ -z "$throttle" ] || whole_number --throttle "$throttle"
[ -z "$checkpoint" ] || whole_number --checkpoint-every "$checkpoint"

if [ -z "$sim" ]; then
  sim=$(command -v quorvel-sim) || { echo "sweep-slurm.sh: quorvel-sim is not on PATH; name it with --sim" >&2; exit 2; }
fi
sim=$(realpath "$sim")
manifest=$(realpath "${positional[0]}")
out=$(realpath -m "${positional[1]}")

# Checked here, so that a faulty manifest never reaches the queue.
rows=$("$sim" run --manifest "$manifest" --count-rows)

# Task t (from 0) runs rows t*K+1 to t*K+K, so that a sweep of many rows
# needs only rows/K array indices: clusters limit them (MaxArraySize).
tasks=$(( (rows + rows_per_task - 1) / rows_per_task ))
max_array=$( (scontrol show config 2>/dev/null || true) | sed -n 's/^MaxArraySize *= *\([0-9]*\).*/\1/p')
if [ -n "$max_array" ] && [ "$tasks" -gt "$max_array" ]; then
  echo "sweep-slurm.sh: $rows rows in $tasks tasks exceed this cluster's MaxArraySize of $max_array;" \
       "use --rows-per-task $(( (rows + max_array - 1) / max_array )) or more" >&2
  exit 2
fi
mkdir -p "$out/slurm"
array="0-$((tasks - 1))"
[ -z "$throttle" ] || array="$array%$throttle"

run_args=(run --manifest "$manifest" --out "$out" --rows "$rows_per_task" --skip-done)
[ -z "$checkpoint" ] || run_args+=(--checkpoint-every "$checkpoint")

{
  echo '#!/bin/bash'
  echo '# One task of the sweep: its block of rows.'
  printf 'exec %q' "$sim"
  printf ' %q' "${run_args[@]}"
  echo " --row \$(( SLURM_ARRAY_TASK_ID * $rows_per_task + 1 )) --jobs \"\${SLURM_CPUS_PER_TASK:-1}\""
} > "$out/slurm/run-task.sh"
{
  echo '#!/bin/bash'
  echo '# Every finished summary in one table; names the runs that did not finish.'
  printf '%q gather %q --manifest %q > %q\n' "$sim" "$out" "$manifest" "$out/results.csv.partial"
  echo 'status=$?'
  printf 'if [ "$status" -eq 0 ] || [ "$status" -eq 4 ]; then mv %q %q; fi\n' \
    "$out/results.csv.partial" "$out/results.csv"
  echo 'exit $status'
} > "$out/slurm/gather.sh"
chmod +x "$out/slurm/run-task.sh" "$out/slurm/gather.sh"

array_call=(sbatch --parsable --job-name=quorvel-sweep --array="$array" --cpus-per-task="$cpus"
            --output="$out/slurm/task-%A_%a.out" "${extra[@]}" "$out/slurm/run-task.sh")
if [ "$dry_run" -eq 1 ]; then
  printf '%q ' "${array_call[@]}"; echo
  echo "sbatch --parsable --job-name=quorvel-gather --dependency=afterany:<array job> --output=$out/slurm/gather-%j.out ${extra[*]} $out/slurm/gather.sh"
  exit 0
fi
array_job=$("${array_call[@]}")
array_job=${array_job%%;*}
gather_job=$(sbatch --parsable --job-name=quorvel-gather --dependency="afterany:$array_job" \
  --output="$out/slurm/gather-%j.out" "${extra[@]}" "$out/slurm/gather.sh")
gather_job=${gather_job%%;*}
echo "array job $array_job ($rows rows, array $array), gather job $gather_job"
echo "results: $out/results.csv once job $gather_job has ended"
