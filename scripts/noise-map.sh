#!/usr/bin/env bash
# Renders the noise map of a grid run as a PNG picture, for a look at the
# result without CAD software:
#
#   scripts/noise-map.sh SITE.inp [PICTURE.png]
#
# reads SITE.dat (the engine's grid levels) and the input with the file it
# includes, and writes PICTURE.png (SITE-zajterkep.png by default): levels in
# filled 5 dB bands in the customary noise-map colours, contour lines at the
# band edges, buildings, walls and the point, line and area sources on top,
# axes in metres. Grid points inside buildings carry no level of their own:
# the bands run on under a building up to its outline, and the building is
# drawn grey on top of them.
#
# Installed, this script is velora4-zajterkep.
set -euo pipefail

# The picture's own gnuplot lines quote every name so that it stays one inert
# string: single quotes with each quote doubled for paths (gnuplot
# substitutes nothing there), double quotes with backslash, double quote and
# backquote escaped for the title (gnuplot runs backquoted text as a shell
# command).
gp_single_quoted() {
  local text=$1
  printf "'%s'" "${text//\'/\'\'}"
}

gp_double_quoted() {
  local text=$1
  text=${text//\\/\\\\}
  text=${text//\"/\\\"}
  text=${text//\`/\\140}
  printf '"%s"' "$text"
}

if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
  echo "Használat: noise-map.sh projekt.inp [kép.png]" >&2
  exit 1
fi
input=$1
name=${input##*/}
stem=$input
[[ $name == *.* ]] && stem=${input%.*}
picture=${2:-$stem-zajterkep.png}
grid="$stem.dat"
for file in "$input" "$grid"; do
  [ -f "$file" ] || { echo "Nincs ilyen fájl: $file" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Input files are Windows-1250 unless they are valid UTF-8; gnuplot's labels
# want UTF-8.
as_utf8() {
  if iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then cat "$1"; else iconv -f WINDOWS-1250 -t UTF-8 "$1"; fi
}
# Included files lie beside the including one. The engine stops when one is
# missing, so a map drawn without its sources would not show the site that
# was computed.
dir=$(dirname "$input")
included_files=()
while IFS= read -r included; do
  [ -f "$dir/$included" ] || { echo "Nincs ilyen fájl: $dir/$included (a(z) $input ZINC sorában)" >&2; exit 1; }
  included_files+=("$dir/$included")
done < <(as_utf8 "$input" | tr -d '\r' | awk '$1 == "ZINC" && NF >= 2 { print $2 }')
{
  as_utf8 "$input"
  for file in "${included_files[@]}"; do as_utf8 "$file"; done
} | tr -d '\r' > "$work/site.txt"

# One file per kind of drawing element. Polylines are blocks ended by two
# blank lines: splot would join blocks parted by one blank line into a mesh.
# Numbers may carry a decimal comma.
awk -v dir="$work" '
  function num(text) { gsub(",", ".", text); return text + 0 }
  function ring(file, first, count,   i) {
    for (i = 0; i < count; i++) print num($(first + 2 * i)), num($(first + 2 * i + 1)), 0 > file
    print num($first), num($(first + 1)), 0 > file
    print "\n" > file
  }
  $1 ~ /^#/ { next }
  $1 == "ZPOF" && NF >= 6 { print num($3), num($4), 0, $2 > (dir "/points.dat") }
  $1 == "ZVOF" && NF >= 6 {
    print num($3), num($4), 0 > (dir "/lines.dat"); print num($5), num($6), 0 > (dir "/lines.dat")
    print "\n" > (dir "/lines.dat")
    print (num($3) + num($5)) / 2, (num($4) + num($6)) / 2, 0, $2 > (dir "/line_labels.dat")
  }
  $1 == "ZVFF" && NF >= 3 + 2 * $3 && $3 >= 1 {
    ring(dir "/areas.dat", 4, $3)
    sx = 0; sy = 0
    for (i = 0; i < $3; i++) { sx += num($(4 + 2 * i)); sy += num($(5 + 2 * i)) }
    print sx / $3, sy / $3, 0, $2 > (dir "/area_labels.dat")
  }
  $1 == "ZFAL" && NF >= 6 {
    print num($3), num($4), 0 > (dir "/walls.dat"); print num($5), num($6), 0 > (dir "/walls.dat")
    print "\n" > (dir "/walls.dat")
  }
  $1 == "ZEPT" && NF >= 4 + 2 * $4 && $4 >= 3 && substr($2, 1, 3) != "mBf" { ring(dir "/buildings.dat", 5, $4) }
  $1 == "ZREC" && !grid_seen && NF >= 6 { grid_seen = 1; print num($6) > (dir "/height.txt") }
' "$work/site.txt"
for file in points.dat lines.dat line_labels.dat areas.dat area_labels.dat walls.dat buildings.dat height.txt; do
  [ -f "$work/$file" ] || : > "$work/$file"
done

# The picture shows the grid's area; sources reaching beyond it are cut.
read -r xmin xmax ymin ymax < <(tr -d '\r' < "$grid" | awk 'NF >= 3 {
    if (n++ == 0) { x0 = x1 = $1; y0 = y1 = $2 }
    if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1; if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2
  } END { print x0 + 0, x1 + 0, y0 + 0, y1 + 0 }')

# The engine gives the grid points inside buildings the level 0. Left out,
# they would punch a hole of a whole grid cell around every building into
# the bands; at 0 they would ring it with contour lines. So they take the
# mean level of their neighbours that have one, from the outline inwards,
# and the bands and lines run on under the building, which is drawn over
# them exactly along its outline. The grid's lines and blocks stay as they
# are, so that gnuplot reads the same mesh.
awk '
  { sub(/\r$/, "") }
  NF < 3 { text[NR] = ""; if (in_row) { row++; in_row = 0 }; next }
  {
    if (!in_row) { column = 0; in_row = 1 }
    key = row SUBSEP column
    at[NR] = key; x[key] = $1; y[key] = $2; level[key] = $3 + 0
    if (level[key] <= 0) missing[key] = 1
    column++
  }
  END {
    do {
      filled = 0
      for (key in missing) {
        split(key, rc, SUBSEP); sum = 0; count = 0
        for (dr = -1; dr <= 1; dr++) for (dc = -1; dc <= 1; dc++) {
          near = (rc[1] + dr) SUBSEP (rc[2] + dc)
          if ((near in level) && !(near in missing)) { sum += level[near]; count++ }
        }
        if (count > 0) mean[key] = sum / count
      }
      for (key in mean) { level[key] = mean[key]; delete missing[key]; filled = 1 }
      delete mean
    } while (filled)
    for (i = 1; i <= NR; i++) {
      if (!(i in at)) { print ""; continue }
      key = at[i]
      printf "%s\t%s\t%.3f\n", x[key], y[key], level[key]
    }
  }
' "$grid" > "$work/levels.dat"

# Contour lines of the levels, for the picture only: they come from the
# filled-in levels, not from the project's contour table, which
# velora4-gnuplot-script writes the script for. The curves of one level are
# parted by two blank lines for the same reason as above.
cat > "$work/contours.gp" <<GP
set contour base
set nosurface
set cntrparam cubicspline
set cntrparam levels incremental 35, 5, 85
set table $(gp_single_quoted "$work/contours.ktr")
splot $(gp_single_quoted "$work/levels.dat") using 1:2:(\$3 > 0 ? \$3 : NaN)
GP
gnuplot "$work/contours.gp"
awk 'NF == 0 { print ""; print ""; next } { print }' "$work/contours.ktr" > "$work/contours.dat"

height=$(cat "$work/height.txt")
title="Zajtérkép: ${name%.*}"
[ -n "$height" ] && title="$title, ${height} m magasságban"

has_data() { [ -s "$work/$1" ]; }
# Drawn in this order, each over the ones before: levels, contour lines,
# buildings (hiding both inside their outlines), then walls and sources,
# which may stand on a roof.
plots="$(gp_single_quoted "$work/levels.dat") using 1:2:(\$3 > 0 ? \$3 : NaN) with pm3d notitle"
plots="$plots, $(gp_single_quoted "$work/contours.dat") using 1:2:(0) with lines lc rgb '#202020' lw 0.6 notitle"
if has_data buildings.dat; then
  plots="$plots, $(gp_single_quoted "$work/buildings.dat") with polygons fs solid 1 noborder fc rgb '#b4b4b4' notitle"
  plots="$plots, '' with lines lc rgb '#3c3c3c' lw 0.8 notitle"
fi
has_data walls.dat && plots="$plots, $(gp_single_quoted "$work/walls.dat") with lines lc rgb '#3c3c3c' lw 2.5 title 'fal'"
has_data areas.dat && plots="$plots, $(gp_single_quoted "$work/areas.dat") with lines lc rgb 'black' lw 1.8 dt 2 title 'területi forrás'"
has_data lines.dat && plots="$plots, $(gp_single_quoted "$work/lines.dat") with lines lc rgb 'black' lw 3 title 'vonalforrás'"
has_data points.dat && plots="$plots, $(gp_single_quoted "$work/points.dat") using 1:2:3 with points pt 7 ps 1.3 lc rgb 'black' title 'pontforrás'"
has_data points.dat && plots="$plots, '' using 1:2:3 with points pt 7 ps 0.6 lc rgb 'white' notitle"
for labels in points.dat line_labels.dat area_labels.dat; do
  has_data "$labels" && plots="$plots, $(gp_single_quoted "$work/$labels") using 1:2:3:4 with labels left offset 0.8,0.5 font ',8' boxed notitle"
done

cat > "$work/map.gp" <<GP
set encoding utf8
set terminal pngcairo size 1000,680 font "DejaVu Sans,10"
set output $(gp_single_quoted "$picture")
set title $(gp_double_quoted "$title")
set view map
set size ratio -1
set xrange [$xmin:$xmax]
set yrange [$ymin:$ymax]
set xlabel "X [m]"
set ylabel "Y [m]"
set format x "%.0f"
set format y "%.0f"
set xtics out nomirror
set ytics out nomirror
set grid front lc rgb '#808080' lw 0.4 dt 3
set pm3d map interpolate 4,4
# Twelve 5 dB bands from 30 to 90 dB, from pale green over yellow, ochre,
# orange and red to purple and blue, as noise maps customarily show them.
set cbrange [30:90]
set cbtics 5
set cblabel "A-hangnyomásszint [dB]" offset 1.5,0
set palette maxcolors 12
set palette defined (0 '#d6efc2', 1 '#8fd16f', 2 '#2e8b3e', 3 '#fff24a', 4 '#d8a73a', 5 '#f47b20', \
  6 '#e0301e', 7 '#a6133b', 8 '#9e3c8e', 9 '#2b55a5', 10 '#142a6b', 11 '#0a0f30')
set style textbox opaque fc rgb 'white' noborder margins 1,1
set key at screen 0.45, screen 0.07 center center horizontal maxrows 1 samplen 2.5 width 2 font ',9'
set bmargin 6
set object 1000 rectangle from graph 0,0 to graph 1,1 behind fc rgb '#d2d2d2' fs solid 1
splot $plots
GP
gnuplot "$work/map.gp"
