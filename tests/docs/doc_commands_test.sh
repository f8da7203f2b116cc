#!/usr/bin/env bash
# The commands the README and the large-maps manual give, run exactly as
# written from the source folder, as a newcomer runs them after
# scripts/demo.sh or scripts/test.sh: a PATH with none of the build's
# folders, a home folder of its own. Then the same road from an install.
#
#   doc_commands_test.sh SOURCE_ROOT BUILD_DIR
set -euo pipefail
root=$(realpath -- "$1")
build=$(realpath -- "$2")
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
home="$scratch/home"
mkdir -p "$home"
plain_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

fail() { echo "FAIL: $*" >&2; exit 1; }

# The fenced block right after each "<!-- tested -->" line, one file per block.
blocks=0
for document in README.md docs/large-maps.md; do
  [ -f "$root/$document" ] || fail "$document is missing"
  found=$(awk -v folder="$scratch" -v first="$blocks" -v from="$document" '
    /^<!-- tested -->$/ { marked = 1; next }
    marked && /^```/ { marked = 0; inside = 1; n++; file = folder "/block-" (first + n); next }
    inside && /^```/ { inside = 0; close(file ".sh"); print from > (file ".from"); close(file ".from"); next }
    inside { print > (file ".sh"); next }
    { marked = 0 }
    END { print n + 0 }' "$root/$document")
  [ "$found" -gt 0 ] || fail "$document has no tested command block"
  blocks=$((blocks + found))
done

for ((n = 1; n <= blocks; n++)); do
  echo "== $(cat "$scratch/block-$n.from"), block $n:"
  cat "$scratch/block-$n.sh"
  (cd "$root" && env -i HOME="$home" PATH="$plain_path" LANG=C.UTF-8 \
     bash -euo pipefail "$scratch/block-$n.sh") >"$scratch/block-$n.out" 2>&1 ||
    { cat "$scratch/block-$n.out"; fail "block $n of $(cat "$scratch/block-$n.from") ended with an error"; }
done

# What the blocks promise: the map merged from bands, and its GIS layers.
site="$home/zaj/gyor-ipartelep"
for suffix in .dat .mxc .bands .tif .qml -zajsavok.gpkg; do
  [ -s "$site$suffix" ] || fail "no $site$suffix after the documented commands"
done

# Programs of one build lie together, so that the workbench finds the
# engine and the converter of its own build.
for program in velora4 velora4-merge velora4-contrib velora4-draft velora4-gis isodxf \
    workbench velora4-zajterkep velora4-gnuplot-script; do
  [ -x "$build/bin/$program" ] || fail "$program is not in $build/bin"
done

# An install: every program and user script in bin, the manuals under
# share/doc; its scripts find its own programs with a plain PATH.
prefix="$scratch/install"
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in velora4 velora4-merge velora4-contrib velora4-draft velora4-gis isodxf \
    workbench velora4-zajterkep velora4-gnuplot-script velora4-grid-parallel velora4-slurm-submit; do
  [ -x "$prefix/bin/$program" ] || fail "the install has no bin/$program"
done
[ -f "$prefix/share/doc/velora4/README.md" ] || fail "the install has no README"
[ -f "$prefix/share/doc/velora4/docs/large-maps.md" ] || fail "the install has no manuals"
installed="$scratch/installed"
mkdir -p "$installed"
cp "$root"/examples/gyor-ipartelep*.inp "$installed/"
(cd "$installed" && env -i HOME="$home" PATH="$plain_path" LANG=C.UTF-8 \
   "$prefix/bin/velora4-grid-parallel" gyor-ipartelep.inp --jobs 2) >"$scratch/installed.out" 2>&1 ||
  { cat "$scratch/installed.out"; fail "the installed grid-parallel failed"; }
cmp -s "$installed/gyor-ipartelep.dat" "$site.dat" ||
  fail "the installed programs gave another map than the source tree's"
echo "$blocks documented blocks ran; the install runs too"
