#!/bin/sh
# The soak: random events against the app, invariants checked after each (see --monkey).
# Fails when the run breaks a rule, or when its peak resident memory passes the bound.
# usage: tools/soak.sh BINARY EVENTS SEED PEAK_RSS_MB
set -u
bin="$1" events="$2" seed="$3" bound="$4"
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$bin" --headless --monkey "$events" --seed "$seed" 2>"$err"
status=$?
cat "$err" >&2
[ "$status" = 0 ] || exit "$status"
peak=$(sed -n 's/.*peak memory \([0-9]*\) MB.*/\1/p' "$err" | tail -n 1)
if [ -z "$peak" ]; then
  echo "soak: no peak memory in the run's report" >&2
  exit 1
fi
if [ "$peak" -gt "$bound" ]; then
  echo "soak: peak memory $peak MB, over the bound of $bound MB (SOAK_PEAK_RSS_MB)" >&2
  exit 1
fi
echo "soak: peak memory $peak MB, within the bound of $bound MB" >&2
