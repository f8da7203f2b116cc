#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing. Sourced by demo.sh and test.sh; safe to run by hand as root.
set -euo pipefail

velora_packages=(
  g++ cmake ninja-build make pkg-config
  libgtest-dev googletest
  gnuplot-nox python3-ezdxf
  # The demo shows the first page of the map's PDF export as a picture.
  poppler-utils
  # The workbench: Qt 6 Widgets with its Hungarian dialog texts, and a
  # virtual display for starting it as on a desktop.
  qt6-base-dev qt6-translations-l10n xvfb xauth
  # The editor and the output panes need a font Qt sets with fixed pitch.
  fonts-dejavu-core
  # Signatures of downloaded updates are checked with libsodium; the update
  # test serves them over https with a certificate openssl makes for it.
  libsodium-dev openssl
  # Large maps as row bands: GNU parallel, and Slurm with munge for the
  # one-node cluster the tests start.
  parallel rsync slurm-wlm munge
  # velora4-gis writes GeoTIFF and GeoPackage through GDAL, the library GIS
  # programs read them with; the tests check the files with GDAL's own
  # tools and Python bindings.
  libgdal-dev gdal-bin python3-gdal
  # The reader's numbers are tested under a locale whose decimal sign is a
  # comma, as the workbench runs under a Hungarian user's.
  locales
)

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Telepítés: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# hu_HU.UTF-8, made from the locales package's sources when it is missing.
ensure_hungarian_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'hu_HU\.utf-\?8'; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i hu_HU -f UTF-8 hu_HU.UTF-8
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  ensure_packages "${velora_packages[@]}"
  ensure_hungarian_locale
fi
