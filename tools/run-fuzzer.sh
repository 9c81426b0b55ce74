#!/bin/sh
# Builds the art loader's libFuzzer target with clang (ASan + UBSan) in build-fuzz/ and runs it
# for SECONDS (default 60) over a seed corpus made from tests/fixtures/art. Exits non-zero when
# the fuzzer finds a crash, a leak, a sanitizer report or a hang. Needs no display.
set -eu
SECONDS_BUDGET="${1:-60}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/build-fuzz"
CXX="${FUZZ_CXX:-}"
if [ -z "$CXX" ]; then
  for c in clang++ clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then CXX="$c"; break; fi
  done
fi
if [ -z "$CXX" ]; then
  echo "run-fuzzer: clang++ not found (run tools/install-deps.sh)" >&2
  exit 2
fi

mkdir -p "$OUT/corpus" "$OUT/seeds" "$OUT/artifacts"
echo "== building the art loader fuzzer with $CXX"
# shellcheck disable=SC2046
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -I"$ROOT/src" \
  "$ROOT"/fuzz/art_loader_fuzz.cpp "$ROOT"/src/art/*.cpp \
  $(pkg-config --cflags --libs pugixml librsvg-2.0 cairo) \
  -o "$OUT/art_loader_fuzz"

# Seeds: every fixture, renamed flat (the broken ones too: they reach the error paths).
rm -f "$OUT"/seeds/*
find "$ROOT/tests/fixtures/art" -name '*.svg' | while read -r f; do
  cp "$f" "$OUT/seeds/$(echo "${f#"$ROOT"/tests/fixtures/art/}" | tr / _)"
done

# No display is needed: librsvg and cairo draw into memory. Keep fontconfig's cache local.
unset DISPLAY WAYLAND_DISPLAY
export XDG_CACHE_HOME="$OUT/cache"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

LOG="$OUT/fuzz.log"
echo "== fuzzing for ${SECONDS_BUDGET}s (log: $LOG)"
rm -f "$OUT"/artifacts/*
set +e
"$OUT/art_loader_fuzz" -max_total_time="$SECONDS_BUDGET" -max_len=65536 -timeout=30 \
  -rss_limit_mb=4096 -print_final_stats=1 -dict="$ROOT/fuzz/svg.dict" \
  -artifact_prefix="$OUT/artifacts/" "$OUT/corpus" "$OUT/seeds" >"$LOG" 2>&1
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  echo "run-fuzzer: the fuzzer failed (exit $rc); the end of its log:" >&2
  grep -v "cannot draw this picture" "$LOG" | tail -n 80 >&2
  echo "run-fuzzer: reproduce with $OUT/art_loader_fuzz $OUT/artifacts/<file>" >&2
  exit 1
fi
grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done)" "$LOG" || true
echo "run-fuzzer: no crash in ${SECONDS_BUDGET}s"
