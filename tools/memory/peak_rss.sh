#!/bin/sh
# Peak resident memory of the app running a script headless at 1080x1920 (or SIZE), from a fresh
# record (the consent question answered by the script), in kilobytes.
#   [SIZE=2160x3840] tools/memory/peak_rss.sh [BUILD] [SCRIPT...]
# (default: build, the editor, every page, then every page and a zoom)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
app=$(cd "$build" && pwd)/dollmaker
[ $# -gt 0 ] && shift
size=${SIZE:-1080x1920}
[ $# -gt 0 ] || set -- "$here/editor.txt" "$here/pages.txt" "$here/pages_zoom.txt"
for script in "$@"; do
  script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
  work=$(mktemp -d)
  (cd "$work" && /usr/bin/time -f "%M" -o rss "$app" --headless --size "$size" \
     --data-dir data --pictures-dir pictures --script "$script" > /dev/null 2>&1)
  echo "$(basename "$script"): $(cat "$work/rss") kB peak RSS"
  rm -rf "$work"
done
