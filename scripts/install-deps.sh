#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config git python3 dpkg-dev man-db
  clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  zlib1g-dev libpcre2-dev libexpat1-dev libzip-dev nettle-dev libbz2-dev liblzma-dev
  libxml2-dev libxml2-utils libicu-dev libsqlite3-dev sqlite3
  # weighed against expat in the statement readers' benchmark
  libpugixml-dev
  libcurl4-openssl-dev
  libssl-dev
  libcairo2-dev libfontconfig-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libzint-dev
  # a real decoder of the printed symbols (zbarimg) over the rendered PDF (pdftoppm)
  zbar-tools poppler-utils
  libpango1.0-dev libharfbuzz-dev fontconfig fonts-dejavu-core fonts-liberation2
  # the embedded Firebird engine and its client for the SQL peer tests
  firebird3.0-server-core libfbclient2 firebird-dev
  # the desktop backend of the window layer, and the virtual display with
  # its input tool for the tests of it
  libsdl2-dev libx11-dev xvfb xdotool
  # the other end of the desktop clipboard in the screen tests
  xclip
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
