#!/usr/bin/env bash
# One task of the band array that submit.sh sends: computes the row band
# whose place in the list is the task's array index.
#
#   band-task.sh VELORA4 SITE.inp RANGE...
#
# Slurm runs a copy of this file, so it knows nothing of where it lay: the
# engine and the input come as arguments, absolute.
set -euo pipefail
velora4=$1
input=$2
shift 2
ranges=("$@")
range=${ranges[${SLURM_ARRAY_TASK_ID:?not an array task}]}
echo "Sáv: $range ($(hostname))"
exec "$velora4" "$input" rech "$range"
