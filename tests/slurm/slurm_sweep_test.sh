#!/usr/bin/env bash
# A sweep submitted to a one-node Slurm cluster through scripts/sweep-slurm.sh
# gives, run for run, the worlds and series of the same sweep run locally
# with --jobs; the summaries differ only in wall time, host and job ids.
#   slurm_sweep_test.sh QUORVEL_SIM SWEEP_SLURM_SCRIPT
# Exit status 77 (a skip) when the cluster cannot be started here.
set -uo pipefail
sim=$1
submit=$2
here=$(dirname "$0")
source "$here/one_node_slurm.sh"
source "$here/compare_runs.sh"

folder=$(mktemp -d /tmp/quorvel-slurm-XXXXXX)
cleanup() { slurm_stop; rm -rf "$folder"; }
trap cleanup EXIT
trap 'exit 1' INT TERM

slurm_start "$folder/cluster" 4
started=$?
[ "$started" -eq 0 ] || exit "$started"

fail() { echo "FAIL: $*" >&2; tail -n 30 "$folder"/cluster/log/*.log "$folder"/out/slurm/*.out >&2 2>/dev/null; exit 1; }

"$sim" sweep --output "$folder/runs.csv" --replicates 3 population=10,30 intercourse=0,1 cycles=400 every=25 \
  || fail "sweep"
"$sim" run --manifest "$folder/runs.csv" --out "$folder/local" --jobs 3 || fail "local run"

# Two rows per task would need 6 array indices, more than the cluster allows.
if message=$("$submit" --sim "$sim" --rows-per-task 2 "$folder/runs.csv" "$folder/out" 2>&1); then
  fail "a sweep beyond MaxArraySize was submitted"
fi
grep -q "MaxArraySize of 5; use --rows-per-task 3" <<<"$message" || fail "no advice in: $message"
[ ! -e "$folder/out" ] || fail "a refused sweep wrote $folder/out"
# Three rows per task, at most two tasks at once: 4 tasks for 12 rows.
ids=$("$submit" --sim "$sim" --rows-per-task 3 --throttle 2 --checkpoint-every 100 \
  "$folder/runs.csv" "$folder/out") || fail "submit"
echo "$ids"
gather_job=$(sed -n 's/.*gather job \([0-9]*\).*/\1/p' <<<"$ids")
[ -n "$gather_job" ] || fail "no gather job id in: $ids"
slurm_wait_for 45 bash -c "[ -z \"\$(squeue -h -j $gather_job 2>/dev/null)\" ] && [ -e '$folder/out/results.csv' ]" \
  || fail "the sweep did not end in time"

compare_runs "$folder/local" "$folder/out" 12 || fail "Slurm and --jobs differ"
[ "$(wc -l < "$folder/out/results.csv")" -eq 13 ] || fail "results.csv does not hold 12 runs"
# The tasks' summaries name their array job and task.
for summary in "$folder"/out/*/summary.csv; do
  job=$(summary_value "$summary" slurm_array_job_id)
  task=$(summary_value "$summary" slurm_array_task_id)
  [ -n "$job" ] && [ -n "$task" ] || fail "$summary holds no Slurm ids"
done
echo "PASS: 12 runs through a Slurm job array equal the local --jobs run"
