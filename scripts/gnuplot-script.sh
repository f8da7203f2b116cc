#!/usr/bin/env bash
# Writes the gnuplot script that contours a grid result into a contour table,
# the same thirteen lines the workbench writes:
#
#   scripts/gnuplot-script.sh SITE.inp MIN STEP MAX [HEIGHT]
#
# writes SITE.plt, which reads SITE<HEIGHT>.dat and has gnuplot write
# SITE<HEIGHT>.ktr; run it with  gnuplot SITE.plt.  Sourced, it offers
# write_gnuplot_script for callers that choose every name themselves.
#
# gnuplot runs shell commands written in backquotes, so every name must stay
# one inert string: paths go in single quotes (where gnuplot substitutes
# nothing) with each quote doubled; the title goes in double quotes with
# backslash, double quote and backquote escaped. A name with a line break or
# another control character cannot be written safely and is refused.
# The script is UTF-8 with CR LF line ends: gnuplot opens the files by the
# bytes of their names, which are UTF-8 on Linux.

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

gp_safe_text() {
  local LC_ALL=C
  [[ $1 != *[[:cntrl:]]* ]]
}

gp_level() {
  [[ $1 =~ ^-?[0-9]+([.][0-9]+)?$ ]]
}

# write_gnuplot_script PLT TITLE KTR DAT MIN STEP MAX
write_gnuplot_script() {
  if [ "$#" -ne 7 ]; then
    echo "write_gnuplot_script: hét paraméter kell (plt, cím, ktr, dat, kezdő, lépésköz, záró)" >&2
    return 1
  fi
  local plt=$1 title=$2 ktr=$3 dat=$4 min=$5 step=$6 max=$7 text
  for text in "$plt" "$title" "$ktr" "$dat"; do
    if ! gp_safe_text "$text"; then
      echo "Vezérlőkaraktert tartalmazó név nem írható a gnuplot szkriptbe: $text" >&2
      return 1
    fi
  done
  for text in "$min" "$step" "$max"; do
    if ! gp_level "$text"; then
      echo "Hibás kontúrszint: $text" >&2
      return 1
    fi
  done
  if [[ $step =~ ^-|^0+([.]0+)?$ ]]; then
    echo "A lépésköznek pozitívnak kell lennie: $step" >&2
    return 1
  fi
  {
    printf '%s\r\n' \
      "set noborder" \
      "set mapping cartesian" \
      "set nosurface" \
      "set title $(gp_double_quoted "$title")" \
      "set contour base" \
      "set cntrparam cubicspline" \
      "set cntrparam levels incremental $min, $step, $max" \
      "set view 0,0,1" \
      "set style data lines" \
      'set format y "%.1f"' \
      'set format x "%.1f"' \
      "set table $(gp_single_quoted "$ktr")" \
      "splot $(gp_single_quoted "$dat")"
  } > "$plt"
}

# The names follow the input: its path without the extension of the file
# name ("dir.v2/site" keeps its dots), the title the bare file name.
gnuplot_script_main() {
  if [ "$#" -lt 4 ] || [ "$#" -gt 5 ]; then
    echo "Használat: gnuplot-script.sh projekt.inp kezdő lépésköz záró [magasság]" >&2
    return 1
  fi
  local input=$1 height=${5:-}
  local name=${input##*/} stem=$input
  [[ $name == *.* ]] && stem=${input%.*}
  local title=${name%.*}
  write_gnuplot_script "$stem.plt" "$title" "$stem$height.ktr" "$stem$height.dat" "$2" "$3" "$4"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  gnuplot_script_main "$@"
fi
