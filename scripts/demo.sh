#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the whole road of a
# noise map on the bundled example site, as the workbench runs it: the engine
# at the observation points and on the grid, each source's share kept and the
# example's day, evening and night re-summed from it, the gnuplot script, gnuplot's
# contour table, the converter's two DXF drawings; then renders the map as a
# PNG picture, the draft map beside it with their difference, draws every page of the workbench with the example loaded,
# then has the workbench run the grid and contour it, drawing its page while
# the engine works, when it is done and the noise map's tab, exports the map
# as a PDF and draws its first page, and says where the results are.
#
#   scripts/demo.sh [--update-docs]
#
# Every picture the manuals show is left in /tmp/velora-pelda/kepek/ under
# the manuals' names; --update-docs also copies those the documents link
# into docs/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
update_docs=0
case "${1:-}" in
  "") ;;
  --update-docs) update_docs=1 ;;
  *) echo "Használat: scripts/demo.sh [--update-docs]" >&2; exit 1 ;;
esac
source "$root/scripts/install-deps.sh"
ensure_packages "${velora_packages[@]}"

build="$root/build/release"
# scripts/test.sh builds the tests into the same folder; a first demo
# leaves them out, a later one keeps what the folder has.
tests_option=-DVELORA_TESTS=OFF
[ -f "$build/CMakeCache.txt" ] && tests_option=
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release $tests_option >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

# The example is copied so that the run never writes into the repository,
# into a folder whose name says nothing of this machine: the workbench's
# pictures show the project's full path.
out=/tmp/velora-pelda
mkdir -p "$out"
cp "$root/examples/gyor-ipartelep.inp" "$root/examples/gyor-ipartelep-epuletek.inp" "$out/"
input="$out/gyor-ipartelep.inp"
stem="$out/gyor-ipartelep"

# Contour levels as the workbench's three boxes give them: first, step, last.
first=30 step=5 last=90

# The programs print Windows-1250 text; the terminal wants UTF-8.
show_step() {
  echo
  echo "== $*"
  set +e
  "$@" | iconv -f WINDOWS-1250 -t UTF-8
  local status=${PIPESTATUS[0]}
  set -e
  echo
  echo "Kilépési kód: $status"
  return "$status"
}

show_step "$build/bin/velora4" "$input" vip || true
show_step "$build/bin/velora4" "$input" rech

echo
echo "== gnuplot $stem.plt"
echo "Kontúrozás:     kezdő=${first}dB  lépésköz=${step}dB  záró=${last}dB"
"$build/bin/velora4-gnuplot-script" "$input" "$first" "$step" "$last"
(cd "$out" && gnuplot "$stem.plt")
echo "eredményfájl: $stem.ktr"

show_step "$build/bin/isodxf" "$input" "$stem.ktr" dB

echo
echo "== zajtérkép"
"$build/bin/velora4-zajterkep" "$input" "$stem-zajterkep.png"
echo "$stem-zajterkep.png"

# Each source's share kept with the runs: the ranked table at the
# observation points, then the day, evening and night of the example's
# operating hours and the day-evening-night level, re-summed from the kept
# shares without propagating again; the night map beside the full one.
echo
echo "== velora4-contrib $input vip, rech (a motor kiírása, mint fent)"
"$build/bin/velora4-contrib" "$input" vip >/dev/null || true
"$build/bin/velora4-contrib" "$input" rech >/dev/null
echo
echo "== $stem-hozzajarulas.csv (az első sorok)"
head -n 12 "$stem-hozzajarulas.csv" | iconv -f WINDOWS-1250 -t UTF-8
cp "$root/examples/gyor-ipartelep-idoszakok.csv" "$out/"
show_step "$build/bin/velora4-contrib" "$input" --idoszakok "$out/gyor-ipartelep-idoszakok.csv"
"$build/bin/velora4-zajterkep" "$input" "$stem-ejjel-zajterkep.png" --eredmeny ejjel

# The same map for GIS: the GeoTIFF of levels and the GeoPackage of bands
# in the contour levels above; then the GeoTIFF painted in the bands'
# colours by GDAL beside the map picture, to compare the two.
show_step "$build/bin/velora4-gis" "$input" --savok "$first:$last:$step" --szinskala
gdaldem color-relief -q -alpha -of PNG --config GDAL_PAM_ENABLED NO \
  "$stem.tif" "$stem-szinskala.txt" "$stem-gis.png"
# A path in the picture's gnuplot lines: single-quoted, each quote doubled.
gp_single_quoted() {
  local text=$1
  printf "'%s'" "${text//\'/\'\'}"
}
# side_by_side OUTPUT HEIGHT LEFT_TITLE LEFT.png RIGHT_TITLE RIGHT.png
side_by_side() {
  gnuplot <<GP
set terminal pngcairo size 1800,$2 font "DejaVu Sans,11"
set output $(gp_single_quoted "$1")
set multiplot layout 1,2
unset border
unset tics
unset key
set size ratio -1
set title "$3"
plot $(gp_single_quoted "$4") binary filetype=png with rgbalpha
set title "$5"
plot $(gp_single_quoted "$6") binary filetype=png with rgbalpha
unset multiplot
GP
  echo "$1"
}
side_by_side "$stem-gis-osszevetes.png" 680 "A GeoTIFF (gdaldem color-relief, EU színek)" \
  "$stem-gis.png" "A zajtérkép (velora4-zajterkep)" "$stem-zajterkep.png"
side_by_side "$stem-ejjel-osszevetes.png" 640 "A teljes zajtérkép (a bemenet szerint)" \
  "$stem-zajterkep.png" "Éjjel (velora4-contrib --idoszakok, újraszámolás nélkül)" \
  "$stem-ejjel-zajterkep.png"

# The draft map (velora4-draft) beside the exact one, and where they differ:
# the draft minus the exact level at each receptor, white where they agree.
show_step "$build/bin/velora4-draft" "$input"
"$build/bin/velora4-zajterkep" "$input" "$stem-vazlat-zajterkep.png" --eredmeny vazlat
paste "$stem.dat" "$stem-vazlat.dat" | tr -d '\r' |
  awk -F'\t' 'NF >= 6 { print $1, $2, $6 - $3 } NF < 6 { print "" }' >"$out/vazlat-elteres.txt"
gnuplot <<GP
set terminal pngcairo size 900,640 font "DejaVu Sans,11"
set output $(gp_single_quoted "$stem-vazlat-elteres.png")
set view map
set size ratio -1
unset key
set xtics format "%.0f" rotate by 30 right
set ytics format "%.0f"
set cblabel "vázlat - pontos (dB)"
set cbrange [-1:1]
set palette defined (-1 "#2c7bb6", -0.2 "#abd9e9", 0 "white", 0.2 "#fdae61", 1 "#d7191c")
plot $(gp_single_quoted "$out/vazlat-elteres.txt") using 1:2:3 with image
GP
gnuplot <<GP
set terminal pngcairo size 2400,680 font "DejaVu Sans,11"
set output $(gp_single_quoted "$stem-vazlat-osszevetes.png")
set multiplot layout 1,3
unset border
unset tics
unset key
set size ratio -1
set title "Pontos számítás (velora4 rech)"
plot $(gp_single_quoted "$stem-zajterkep.png") binary filetype=png with rgbalpha
set title "Vázlat (velora4-draft)"
plot $(gp_single_quoted "$stem-vazlat-zajterkep.png") binary filetype=png with rgbalpha
set title "Eltérés: vázlat - pontos"
plot $(gp_single_quoted "$stem-vazlat-elteres.png") binary filetype=png with rgbalpha
unset multiplot
GP
echo "$stem-vazlat-osszevetes.png"

# The workbench's pages with the example loaded, drawn without a display;
# then its own grid run and contouring, and the map's export. It finds the
# engine and the converter of this build beside itself.
echo
echo "== a workbench oldalai, receptorháló futás és kontúrozás a workbenchben"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The example's site plan as a DXF drawing, one layer per kind of object,
# for trying "DXF fájl import"; the dialog is drawn on it too.
cp "$root/tests/workbench/data/dxf/gyor_ipartelep.dxf" "$out/gyor-ipartelep-helyszinrajz.dxf"
QT_QPA_PLATFORM=offscreen \
  "$build/bin/workbench-pages" --run --dxf "$out/gyor-ipartelep-helyszinrajz.dxf" "$out" "$input"
# The exported report's first page as a picture, as a PDF viewer shows it.
pdftoppm -png -r 80 -singlefile "$out/zajterkep-export.pdf" "$out/zajterkep-export"
echo "$out/zajterkep-export.png"

# The pictures of the manuals, under the names the documents link.
pictures="$out/kepek"
mkdir -p "$pictures"
cp "$stem-zajterkep.png" "$pictures/zajterkep.png"
cp "$stem-gis-osszevetes.png" "$pictures/gis-osszevetes.png"
cp "$stem-ejjel-osszevetes.png" "$pictures/gyor-ipartelep-ejjel-osszevetes.png"
cp "$stem-vazlat-osszevetes.png" "$pictures/vazlat-osszevetes.png"
cp "$out"/workbench-*.png "$out/zajterkep-export.png" "$pictures/"
# docs/ keeps only the pictures the README or a manual shows.
if [ "$update_docs" = 1 ]; then
  for picture in "$pictures"/*.png; do
    name=$(basename -- "$picture")
    if grep -qF -e "($name)" -e "/$name)" "$root/README.md" "$root"/docs/*.md; then
      cp "$picture" "$root/docs/"
    fi
  done
  echo "A dokumentáció képei frissítve: $root/docs"
fi

echo
echo "Az eredmények helye: $out"
for suffix in .vdat .dat .mxc .plt .ktr -forrasok.dxf .dxf -zajterkep.png .tif .qml -zajsavok.gpkg \
  -szinskala.txt -gis.png -gis-osszevetes.png .contrib -vip.contrib -hozzajarulas.csv -nappal.dat \
  -este.dat -ejjel.dat -Lden.dat -Lden.vdat -ejjel-zajterkep.png -ejjel-osszevetes.png \
  -vazlat.dat -vazlat.mxc -vazlat-zajterkep.png -vazlat-elteres.png -vazlat-osszevetes.png; do
  ls -l "$stem$suffix"
done
ls -l "$out"/workbench-*.png "$out"/zajterkep-export.pdf "$out"/zajterkep-export.png
echo "A dokumentáció képei: $pictures"
