#!/bin/sh
# Installs the Debian packages that make run, make test, make lint, make package and make bench
# need (the build, the tests with their virtual screen, window manager and package checks, the
# static checks, and the benchmarks), only when one is missing. `install-deps.sh --list` prints them.
set -e
# The build and the app.
BUILD="cmake g++ make pkg-config binutils libsdl2-dev libx11-dev libcairo2-dev librsvg2-dev libpango1.0-dev \
libpugixml-dev zlib1g-dev libpng-dev liblz4-dev nlohmann-json3-dev fonts-comfortaa fonts-dejavu-core"
# The tests: unit tests, the sanitizer build, windows on a virtual screen with a window manager.
TEST="libgtest-dev libgmock-dev clang libclang-rt-14-dev xvfb xauth xdotool xclip x11-utils openbox wmctrl"
# The package and its checks: dependency scan (dpkg-shlibdeps and file), hardening flags, man
# page, desktop validators, lintian.
PACKAGE="dpkg-dev file help2man desktop-file-utils appstream lintian"
BENCH="libbenchmark-dev"
# The static checks (make lint).
LINT="clang-tidy clang-format"
PKGS="$BUILD $TEST $PACKAGE $BENCH $LINT"
if [ "${1:-}" = "--list" ]; then
  echo "$PKGS" | tr ' ' '\n'
  exit 0
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
