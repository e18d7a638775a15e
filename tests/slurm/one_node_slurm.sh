# A one-node Slurm cluster in a temporary folder, for the tests: its own
# munge key and munged, slurmctld and slurmd on free ports, every file and
# socket inside the folder. Job arrays have at most 5 indices (MaxArraySize). Sourced by a test script (bash).
#
#   slurm_start FOLDER CPUS   starts it; returns 77 (skip) when it cannot
#   slurm_stop                stops the daemons by their process ids
# After slurm_start, SLURM_CONF names the cluster's configuration.

SLURM_TEST_PIDS=()

slurm_log() { echo "one-node slurm: $*" >&2; }

# Two neighbouring ports nothing listens on (checked with ss where it is
# installed; a clash otherwise shows as a cluster that does not come up).
slurm_port_in_use() {
  command -v ss >/dev/null 2>&1 && ss -Hltn "sport = :$1" 2>/dev/null | grep -q .
}

slurm_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$(( 20000 + RANDOM % 20000 ))
    if ! slurm_port_in_use "$port" && ! slurm_port_in_use $((port + 1)); then
      echo "$port"
      return 0
    fi
  done
  return 1
}

slurm_wait_for() { # SECONDS COMMAND...: true once the command succeeds
  local deadline=$(( SECONDS + $1 ))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

slurm_start() {
  local folder=$1 cpus=$2
  if [ "$(id -u)" -ne 0 ]; then
    slurm_log "SKIP: a one-node cluster needs root"
    return 77
  fi
  local tool
  for tool in munged slurmctld slurmd sbatch squeue sinfo scontrol; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      slurm_log "SKIP: $tool is not installed (scripts/install-deps.sh --tests installs it)"
      return 77
    fi
  done
  mkdir -p "$folder"/{munge,state,spool,log}
  chmod 700 "$folder/munge"
  dd if=/dev/urandom of="$folder/munge/munge.key" bs=1024 count=1 status=none
  chmod 400 "$folder/munge/munge.key"
  local socket=$folder/munge/munge.socket
  munged --foreground --force --key-file="$folder/munge/munge.key" --socket="$socket" \
    --pid-file="$folder/munge/munged.pid" --log-file="$folder/log/munged.log" \
    --seed-file="$folder/munge/munged.seed" 2>>"$folder/log/munged.err" &
  SLURM_TEST_PIDS+=($!)
  if ! slurm_wait_for 10 test -S "$socket"; then
    slurm_log "SKIP: munged did not start:"; cat "$folder/log/munged.err" "$folder/log/munged.log" >&2 2>/dev/null
    return 77
  fi

  local port host
  port=$(slurm_free_port) || { slurm_log "SKIP: no free port"; return 77; }
  host=$(hostname -s)
  : > "$folder/plugstack.conf"
  cat > "$folder/slurm.conf" <<CONF
ClusterName=quorveltest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/log/slurmctld.log
SlurmdLogFile=$folder/log/slurmd.log
PlugStackConfig=$folder/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
SchedulerParameters=bf_interval=1
MaxArraySize=5
MessageTimeout=5
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
SlurmdParameters=config_overrides
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$folder/slurm.conf
  slurmctld -D -i -f "$SLURM_CONF" 2>>"$folder/log/slurmctld.err" &
  SLURM_TEST_PIDS+=($!)
  slurmd -D -f "$SLURM_CONF" -N "$host" 2>>"$folder/log/slurmd.err" &
  SLURM_TEST_PIDS+=($!)
  if ! slurm_wait_for 30 bash -c 'sinfo -h -o %T 2>/dev/null | grep -qx idle'; then
    slurm_log "SKIP: the cluster did not come up:"
    tail -n 20 "$folder"/log/*.log "$folder"/log/*.err >&2 2>/dev/null
    return 77
  fi
  return 0
}

slurm_stop() {
  local pid
  for pid in "${SLURM_TEST_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${SLURM_TEST_PIDS[@]}"; do
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  SLURM_TEST_PIDS=()
}
