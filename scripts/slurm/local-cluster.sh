#!/usr/bin/env bash
# A one-node Slurm cluster on this machine, for trying and testing the Slurm
# path for real:
#
#   local-cluster.sh start    munged, slurmctld and slurmd, started directly
#   local-cluster.sh stop     stops the three, by the ids they wrote
#
# Everything lives in one folder, VELORA_SLURM_DIR (/tmp/velora4-slurm by
# default): its own munge key and socket, configuration, state, spool and
# logs, and ports of its own, so an installed Slurm or munge of the machine
# is neither used nor touched. No systemd, no cgroups (proctrack/linuxproc),
# no name service: the daemons talk over 127.0.0.1.
# Needs root, as slurmd does. After "start", point the Slurm commands at it:
#
#   export SLURM_CONF=/tmp/velora4-slurm/slurm.conf
set -euo pipefail

dir=${VELORA_SLURM_DIR:-/tmp/velora4-slurm}
conf="$dir/slurm.conf"

usage() {
  echo "Használat: local-cluster.sh start|stop" >&2
  exit 1
}

# Stops the daemon whose pid file is given, if it still runs, and waits. A
# pid file left by a machine that went down may name another process now,
# so the process must also bear the daemon's name.
stop_daemon() {
  local pid_file=$1 name=$2 pid
  [ -f "$pid_file" ] || return 0
  pid=$(cat "$pid_file")
  if [[ $pid =~ ^[0-9]+$ ]] && [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = "$name" ]; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$pid_file"
}

stop() {
  stop_daemon "$dir/slurmd.pid" slurmd
  stop_daemon "$dir/slurmctld.pid" slurmctld
  stop_daemon "$dir/munge/munged.pid" munged
}

# The first lines of the logs, for a start that failed.
show_logs() {
  local log
  for log in "$dir/munge/munged.log" "$dir/log/slurmctld.log" "$dir/log/slurmd.log"; do
    [ -f "$log" ] && { echo "--- $log" >&2; tail -n 15 "$log" >&2; }
  done
  return 0
}

start() {
  [ "$(id -u)" -eq 0 ] || { echo "A helyi Slurm fürt indításához root jog kell (slurmd)." >&2; exit 1; }
  local program
  for program in munged slurmctld slurmd sbatch scontrol; do
    command -v "$program" >/dev/null || PATH="$PATH:/usr/sbin:/sbin"
    command -v "$program" >/dev/null ||
      { echo "Nincs telepítve: $program (Debian: slurm-wlm, munge)." >&2; exit 1; }
  done
  stop
  mkdir -p "$dir/munge" "$dir/state" "$dir/spool" "$dir/log"
  chmod 700 "$dir/munge"
  if [ ! -s "$dir/munge/munge.key" ]; then
    head -c 1024 /dev/urandom >"$dir/munge/munge.key"
    chmod 400 "$dir/munge/munge.key"
  fi
  munged --force --socket="$dir/munge/munge.socket" --key-file="$dir/munge/munge.key" \
    --pid-file="$dir/munge/munged.pid" --log-file="$dir/munge/munged.log" \
    --seed-file="$dir/munge/munged.seed" || { show_logs; exit 1; }

  local node cpus memory_mb
  node=$(hostname -s)
  cpus=$(nproc)
  memory_mb=$(awk '/^MemTotal:/ { print int($2 / 1024 / 2) }' /proc/meminfo)
  cat >"$conf" <<CONF
ClusterName=velora4
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=16817
SlurmdPort=16818
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
PlugStackConfig=$dir/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SwitchType=switch/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MinJobAge=600
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory_mb State=UNKNOWN
PartitionName=velora Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
  : >"$dir/plugstack.conf"
  export SLURM_CONF=$conf
  slurmctld -c -f "$conf" || { show_logs; stop; exit 1; }
  slurmd -f "$conf" || { show_logs; stop; exit 1; }
  # Ready when the node takes jobs.
  for _ in $(seq 60); do
    if sinfo -h -N -o '%T' 2>/dev/null | grep -Eq '^(idle|mixed|allocated)'; then
      echo "A helyi Slurm fürt fut; a parancsokhoz: export SLURM_CONF=$conf" >&2
      return 0
    fi
    sleep 0.5
  done
  echo "A helyi Slurm fürt nem indult el." >&2
  show_logs
  stop
  exit 1
}

[ "$#" -eq 1 ] || usage
case "$1" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
