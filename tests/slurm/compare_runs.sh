# Comparing two folders of runs, for the tests (bash, sourced).
#   compare_runs A B COUNT: both hold the same COUNT runs with the same
#   world.sim and stats.csv byte for byte, and summaries that differ only in
#   wall_seconds, host, command_line and the Slurm ids.
#   summary_value SUMMARY COLUMN: the value of a column of a summary.

# A summary without the columns that differ from one execution to the next.
stable_summary() {
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) skip[i] = ($i == "wall_seconds" || $i == "host" || $i == "command_line" || $i ~ /^slurm_/) }
           { line = ""; for (i = 1; i <= NF; i++) if (!skip[i]) line = line $i ","; print line }' "$1"
}

summary_value() {
  awk -F, -v column="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == column) at = i }
                          NR == 2 && at { print $at }' "$1"
}

compare_runs() {
  local a=$1 b=$2 count=$3 runs run file
  runs=$(cd "$a" && ls -d */ 2>/dev/null | tr -d / | grep -v '^slurm$')
  [ "$(wc -w <<<"$runs")" -eq "$count" ] || { echo "$a holds $(wc -w <<<"$runs") runs, not $count" >&2; return 1; }
  for run in $runs; do
    for file in world.sim stats.csv; do
      cmp -s "$a/$run/$file" "$b/$run/$file" || { echo "$run/$file differs" >&2; return 1; }
    done
    [ "$(stable_summary "$a/$run/summary.csv")" = "$(stable_summary "$b/$run/summary.csv")" ] \
      || { echo "$run/summary.csv differs beyond time, host and job ids" >&2; return 1; }
  done
}
