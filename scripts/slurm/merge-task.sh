#!/usr/bin/env bash
# The job submit.sh sends after the band array: merges whatever the bands
# left. It refuses, naming the missing or broken bands, when one failed.
#
#   merge-task.sh VELORA4_MERGE SITE.inp
set -euo pipefail
exec "$1" "$2"
