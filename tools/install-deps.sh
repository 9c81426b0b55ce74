#!/bin/sh
# Installs the Debian packages the build, the tests, the static checks, the window and the
# package (make package) need, only when one is missing.
set -e
PKGS="cmake g++ make pkg-config libsdl2-dev libcairo2-dev librsvg2-dev libpugixml-dev zlib1g-dev libpng-dev \
libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy fonts-dejavu-core \
xvfb xdotool xauth x11-utils dpkg-dev help2man desktop-file-utils appstream"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
