#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the game need.
# Idempotent: when everything is present it only asks dpkg and returns.
set -e

PACKAGES="
build-essential cmake ninja-build ccache clang libclang-rt-14-dev pkg-config
python3 xvfb xauth vorbis-tools
libgtest-dev libgmock-dev libbenchmark-dev
zlib1g-dev libpng-dev libjpeg-dev libgif-dev libfreetype-dev libvorbisidec-dev
libvorbis-dev libbox2d-dev libpcre3-dev libjson-c-dev libzip-dev libcurl4-openssl-dev libutf8proc-dev libffi-dev
libsdl2-dev libgl-dev libgl1-mesa-dri libegl-dev
fonts-dejavu-core fonts-ipafont-gothic fonts-crosextra-carlito
"

# `deps.sh bench` adds what the benchmarks compare against.
if [ "${1:-}" = "bench" ]; then PACKAGES="$PACKAGES love mesa-utils libopenal-dev lua5.4 nodejs"; fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
