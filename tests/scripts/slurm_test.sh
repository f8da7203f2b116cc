#!/usr/bin/env bash
# submit.sh on a one-node Slurm cluster started for the test: the merged map
# of the job array equals a whole run byte for byte; a band that fails ends
# the waiting merge with an error naming it and no map; submitted again,
# only that band is computed. Skips (exit code 77, with the reason) only
# when the cluster's daemons cannot start here.
#
#   slurm_test.sh VELORA4 VELORA4_MERGE
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
velora4=$(realpath -- "$1")
merge=$(realpath -- "$2")
submit="$root/scripts/slurm/submit.sh"
cluster="$root/scripts/slurm/local-cluster.sh"
scratch="$(mktemp -d)"
export VELORA_SLURM_DIR="$scratch/slurm"
export SLURM_CONF="$VELORA_SLURM_DIR/slurm.conf"
trap '"$cluster" stop; rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! "$cluster" start; then
  echo "SKIP: the one-node Slurm cluster cannot start on this machine (see above)" >&2
  exit 77
fi

new_site() {  # FOLDER: a fresh copy of the site
  mkdir -p "$1"
  cp "$root/tests/fixtures/split-site/"* "$1/"
}
reference="$scratch/whole"
new_site "$reference"
(cd "$reference" && "$velora4" város.inp rech --cpu=2 >/dev/null) || fail "the whole run failed"

site="$scratch/térkép ő 1"
new_site "$site"
job=$(VELORA4=$velora4 VELORA4_MERGE=$merge "$submit" "$site/város.inp" --rows-per-job 3 --wait \
  2>"$scratch/err") || fail "the Slurm run failed: $(cat "$scratch/err")"
[[ $job =~ ^[0-9]+$ ]] || fail "standard output is not the merge job's id: $job"
cmp -s "$site/város.dat" "$reference/város.dat" || fail "város.dat differs from a whole run"
cmp -s "$site/város.mxc" "$reference/város.mxc" || fail "város.mxc differs from a whole run"

# An engine that fails on rows 3-5.
failing="$scratch/failing-velora4"
cat >"$failing" <<FAILING
#!/usr/bin/env bash
[ "\$3" = 3-5 ] && { echo "STOP HIBA ##15: próba"; exit 3; }
exec "$velora4" "\$@"
FAILING
chmod +x "$failing"
site="$scratch/hibás"
new_site "$site"
VELORA4=$failing VELORA4_MERGE=$merge "$submit" "$site/város.inp" --rows-per-job 3 --wait \
  >/dev/null 2>"$scratch/err"
status=$?
[ "$status" -eq 2 ] || fail "a failed band gave exit code $status, not the merge's 2: $(cat "$scratch/err")"
named=$(printf '%s' "hiányzik: város_3-5.dat (sorok 3-5)" | iconv -f UTF-8 -t WINDOWS-1250)
grep -qF -- "$named" "$scratch/err" || fail "the failed band is not named: $(cat "$scratch/err")"
[ ! -e "$site/város.dat" ] && [ ! -e "$site/város.mxc" ] || fail "a map was written without a band"

VELORA4=$velora4 VELORA4_MERGE=$merge "$submit" "$site/város.inp" --rows-per-job 3 --wait \
  >/dev/null 2>"$scratch/err" || fail "the second submission failed: $(cat "$scratch/err")"
grep -q "Sávok: 1 tömbfeladatban" "$scratch/err" || fail "not only the failed band ran again: $(cat "$scratch/err")"
cmp -s "$site/város.dat" "$reference/város.dat" || fail "város.dat differs after the second submission"

[ "$failures" -eq 0 ] && echo "Slurm: all cases behave"
exit $((failures > 0))
