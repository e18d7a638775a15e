#!/usr/bin/env bash
# A sweep task that reaches its Slurm time limit, asked with --signal for a
# warning before it, writes a checkpoint and stops; the same sweep carried on
# ends with the bytes of a run never stopped.
#   slurm_time_limit_test.sh QUORVEL_SIM SWEEP_SLURM_SCRIPT
# Exit status 77 (a skip) when the cluster cannot be started here, or when
# the run ended before the warning came.
set -uo pipefail
sim=$1
submit=$2
here=$(dirname "$0")
source "$here/one_node_slurm.sh"
source "$here/compare_runs.sh"

folder=$(mktemp -d /tmp/quorvel-slurm-limit-XXXXXX)
reference_pid=""
cleanup() {
  [ -z "$reference_pid" ] || kill "$reference_pid" 2>/dev/null
  slurm_stop
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

slurm_start "$folder/cluster" 2
started=$?
[ "$started" -eq 0 ] || exit "$started"

fail() { echo "FAIL: $*" >&2; tail -n 30 "$folder"/out/slurm/*.out >&2 2>/dev/null; exit 1; }

# One row long enough to outlast the warning: Slurm looks at time limits
# about every 30 seconds, so the signal comes 10 to 40 seconds in. The row
# is made to last about 50 seconds on this machine in this build.
start=$(date +%s%N)
"$sim" --seed 11 --population 60 --cycles 20000 --threads 1 > /dev/null || fail "a trial run"
nanoseconds=$(( $(date +%s%N) - start ))
cycles=$(( 20000 * 50000000000 / (nanoseconds > 0 ? nanoseconds : 1) / 1000 * 1000 ))
[ "$cycles" -ge 100000 ] || cycles=100000
echo "a run of $cycles cycles"
cat > "$folder/runs.csv" <<CSV
run_id,seed,population,cycles,every
long,11,60,$cycles,1000
CSV
# The run never stopped, beside the cluster's.
"$sim" run --manifest "$folder/runs.csv" --out "$folder/whole" --threads 1 &
reference_pid=$!

# One minute, with SIGTERM to the task 50 seconds before its end.
"$submit" --sim "$sim" --checkpoint-every 50000 --sbatch --time=1 --sbatch --signal=B:TERM@50 \
  "$folder/runs.csv" "$folder/out" > "$folder/ids.txt" || fail "submit"
gather_job=$(sed -n 's/.*gather job \([0-9]*\).*/\1/p' "$folder/ids.txt")
[ -n "$gather_job" ] || fail "no gather job id in: $(cat "$folder/ids.txt")"
slurm_wait_for 150 bash -c "[ -z \"\$(squeue -h -j $gather_job 2>/dev/null)\" ]" \
  || fail "the sweep did not end in time"

if [ -e "$folder/out/long/summary.csv" ]; then
  echo "SKIP: the run ended before Slurm's warning came (a machine this fast needs a longer run)" >&2
  exit 77
fi
[ -e "$folder/out/long/checkpoint.txt" ] || fail "the stopped task left no checkpoint"
grep -q "checkpoint kept" "$folder"/out/slurm/task-*.out || fail "the task does not say it stopped with a checkpoint"
cycles=$(sed -n 's/^cycles=//p' "$folder/out/long/checkpoint.txt")
echo "stopped by the time limit's warning at cycle $cycles"
# The gather job found no finished run and said so, with a header.
[ "$(head -c 7 "$folder/out/results.csv")" = "run_id," ] || fail "results.csv has no header"
[ "$(wc -l < "$folder/out/results.csv")" -eq 1 ] || fail "results.csv holds runs that did not finish"

# The same sweep again, without the limit: it carries on from the checkpoint.
"$submit" --sim "$sim" --checkpoint-every 50000 "$folder/runs.csv" "$folder/out" > "$folder/ids.txt" \
  || fail "submit again"
gather_job=$(sed -n 's/.*gather job \([0-9]*\).*/\1/p' "$folder/ids.txt")
slurm_wait_for 150 bash -c "[ -z \"\$(squeue -h -j $gather_job 2>/dev/null)\" ]" \
  || fail "the carried-on sweep did not end in time"
wait "$reference_pid" || fail "the reference run failed"
reference_pid=""
compare_runs "$folder/whole" "$folder/out" 1 || fail "the run stopped at its time limit differs from one never stopped"
for f in "$folder"/out/long/*; do
  case "$(basename "$f")" in
    world.sim|stats.csv|summary.csv) ;;
    *) fail "left in the finished run: $f" ;;
  esac
done
echo "PASS: a run stopped at its time limit carried on to the bytes of one never stopped"
