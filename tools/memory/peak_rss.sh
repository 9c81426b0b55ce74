#!/bin/sh
# Peak resident memory of the app running a script headless at 1080x1920, from a fresh record
# (the consent question answered by the script), in kilobytes.
#   tools/memory/peak_rss.sh [BUILD] [SCRIPT...]   (default: build, both scripts here)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
app=$(cd "$build" && pwd)/dollmaker
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- "$here/pages.txt" "$here/pages_zoom.txt"
for script in "$@"; do
  script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
  work=$(mktemp -d)
  (cd "$work" && /usr/bin/time -f "%M" -o rss "$app" --headless --size 1080x1920 \
     --data-dir data --pictures-dir pictures --script "$script" > /dev/null 2>&1)
  echo "$(basename "$script"): $(cat "$work/rss") kB peak RSS"
  rm -rf "$work"
done
