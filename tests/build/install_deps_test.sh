#!/bin/sh
# Every program that make run, make test, make package and make bench call comes from a package
# tools/install-deps.sh installs (or one those depend on, two steps down), or from an essential
# one every Debian has: a minimal machine needs nothing else (CPack's dependency scan, for one,
# needs `file`).
#
#   install_deps_test.sh SOURCE_DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1/tools/install-deps.sh" --list > "$work/listed"
deps() { apt-cache depends --installed --important $(cat "$1") 2>/dev/null |
         sed -n 's/^ *\(Pre\)\{0,1\}Depends: <\{0,1\}\([^:>]*\).*/\2/p' | sort -u; }
deps "$work/listed" > "$work/level1"
deps "$work/level1" > "$work/level2"
sort -u "$work/listed" "$work/level1" "$work/level2" > "$work/covered"
owner() {
  for f in "$1" "$(readlink -f "$1")" "/bin/$(basename "$1")" "/usr/bin/$(basename "$1")"; do
    dpkg -S "$f" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
  done
  return 1
}
fail=0
# Build, tests (sanitizers, windows, package checks), package, benchmarks.
for prog in cmake c++ make pkg-config strip readelf clang++ \
            Xvfb xauth xdotool xprop xwininfo wmctrl openbox \
            dpkg-shlibdeps dpkg-buildflags dpkg-deb file help2man desktop-file-validate appstreamcli lintian \
            gzip od cmp ldd timeout; do
  path=$(command -v "$prog") || { echo "not found: $prog"; fail=1; continue; }
  pkg=$(owner "$path") || { echo "no package owns $path ($prog)"; fail=1; continue; }
  grep -qx "$pkg" "$work/covered" && continue
  [ "$(dpkg-query -W -f='${Essential}' "$pkg")" = yes ] && continue
  echo "$prog comes from $pkg, which install-deps.sh does not install"
  fail=1
done
[ $fail = 0 ] && echo "install-deps: ok"
exit $fail
