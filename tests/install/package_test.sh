#!/bin/sh
# The .deb that `make package` builds: it holds exactly what `cmake --install` puts in place
# and depends on the Debian package of every shared library the binary loads, and on the
# font its art's text is set in. Lintian finds no error and no warning in it; its binary is
# stripped, hardened (bind-now, fortified functions) and names no folder of the build machine.
#
#   package_test.sh BUILD_DIR SOURCE_DIR
set -eu
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*"; exit 1; }

(cd "$work" && cpack --config "$BUILD/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/dollmaker_*.deb)
[ "$(echo "$deb" | wc -l)" = 1 ] || fail "expected one .deb, found: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
has() { echo ", $depends," | grep -q ", $1[ ,]"; }
# The libraries the binary itself names (not theirs in turn), found where the loader finds them.
for soname in $(readelf -d "$BUILD/dollmaker" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  lib=$(ldd "$BUILD/dollmaker" | awk -v s="$soname" '$1 == s {print $3}')
  [ -n "$lib" ] || fail "the loader does not find $soname"
  pkg=$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null || dpkg -S "$lib" 2>/dev/null) || fail "no package owns $lib"
  pkg=$(echo "$pkg" | head -n 1 | cut -d: -f1)
  has "$pkg" || fail "$soname comes from $pkg, which Depends lacks: $depends"
done
has fonts-dejavu-core || fail "Depends lacks fonts-dejavu-core: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = dollmaker ] || fail "package name $(dpkg-deb -f "$deb" Package)"

DESTDIR="$work/tree" cmake --install "$BUILD" --prefix /usr > /dev/null
(cd "$work/tree" && find . -type f | sed 's|^\./|/|' | sort) > "$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort > "$work/packaged"
cmp -s "$work/installed" "$work/packaged" || {
  diff "$work/installed" "$work/packaged"; fail "the package and the install differ"; }
# Lintian, failing on warnings too; what it says is shown either way.
lintian --fail-on error,warning --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"; fail "lintian refused the package"; }
grep -E '^[EW]: ' "$work/lintian.log" && fail "lintian warned"

mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
bin="$work/deb/usr/bin/dollmaker"
file -b "$bin" | grep -q ', stripped' || fail "the packaged binary is not stripped: $(file -b "$bin")"
readelf -d "$bin" | grep -q 'BIND_NOW' || fail "the packaged binary is not linked with bind-now"
readelf --dyn-syms -W "$bin" | grep -q '__[a-z_]*_chk@' || fail "the packaged binary uses no fortified function"
# Neither the packaged nor the installed (unstripped) binary names the source or build folder.
for b in "$bin" "$work/tree/usr/bin/dollmaker"; do
  for dir in "$SOURCE" "$BUILD"; do
    if strings -a "$b" | grep -qF "$dir"; then
      strings -a "$b" | grep -F "$dir" | head -n 5
      fail "$b names $dir"
    fi
  done
done
echo "package test: ok ($(basename "$deb"))"
