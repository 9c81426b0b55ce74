#!/bin/sh
# Builds two libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and runs them one after
# the other for SECONDS (default 60) each: the art loader, over a seed corpus made from
# tests/fixtures/art, and the doll record's readers (picture text, record, code), over
# fuzz/record_seeds. Exits non-zero when a fuzzer finds a crash, a leak, a sanitizer report or
# a hang. Needs no display.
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

mkdir -p "$OUT/corpus" "$OUT/seeds" "$OUT/artifacts" "$OUT/record-corpus" "$OUT/record-artifacts"
echo "== building the art loader fuzzer with $CXX"
# shellcheck disable=SC2046
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -I"$ROOT/src" \
  "$ROOT"/fuzz/art_loader_fuzz.cpp "$ROOT"/src/art/*.cpp "$ROOT"/src/engine/bitmap.cpp "$ROOT"/src/engine/worker_pool.cpp \
  $(pkg-config --cflags --libs pugixml librsvg-2.0 cairo pangocairo pangofc) \
  -o "$OUT/art_loader_fuzz"
echo "== building the doll record fuzzer with $CXX"
# shellcheck disable=SC2046
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -I"$ROOT/src" \
  "$ROOT"/fuzz/doll_record_fuzz.cpp "$ROOT"/src/record/doll_record.cpp \
  "$ROOT"/src/record/doll_code.cpp "$ROOT"/src/record/reachable_tints.cpp \
  "$ROOT"/src/doll/*.cpp "$ROOT"/src/engine/*.cpp "$ROOT"/src/zelwick/utils/*.cpp \
  "$ROOT"/src/platform/desktop/desktop_png_text.cpp \
  $(pkg-config --cflags --libs libpng zlib) \
  -o "$OUT/doll_record_fuzz"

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
RECORD_LOG="$OUT/record-fuzz.log"
echo "== fuzzing for ${SECONDS_BUDGET}s (logs: $LOG, $RECORD_LOG)"
rm -f "$OUT"/artifacts/* "$OUT"/record-artifacts/*
set +e
"$OUT/doll_record_fuzz" -max_total_time="$SECONDS_BUDGET" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -dict="$ROOT/fuzz/record.dict" \
  -artifact_prefix="$OUT/record-artifacts/" "$OUT/record-corpus" "$ROOT/fuzz/record_seeds" \
  >"$RECORD_LOG" 2>&1
record_rc=$?
"$OUT/art_loader_fuzz" -max_total_time="$SECONDS_BUDGET" -max_len=65536 -timeout=30 \
  -rss_limit_mb=4096 -print_final_stats=1 -dict="$ROOT/fuzz/svg.dict" \
  -artifact_prefix="$OUT/artifacts/" "$OUT/corpus" "$OUT/seeds" >"$LOG" 2>&1
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  echo "run-fuzzer: the art loader fuzzer failed (exit $rc); the end of its log:" >&2
  grep -v "cannot draw this picture" "$LOG" | tail -n 80 >&2
  echo "run-fuzzer: reproduce with $OUT/art_loader_fuzz $OUT/artifacts/<file>" >&2
fi
if [ "$record_rc" -ne 0 ]; then
  echo "run-fuzzer: the doll record fuzzer failed (exit $record_rc); the end of its log:" >&2
  tail -n 80 "$RECORD_LOG" >&2
  echo "run-fuzzer: reproduce with $OUT/doll_record_fuzz $OUT/record-artifacts/<file>" >&2
fi
[ "$rc" -eq 0 ] && [ "$record_rc" -eq 0 ] || exit 1
for l in "$LOG" "$RECORD_LOG"; do
  echo "== $(basename "$l")"
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done)" "$l" || true
done
echo "run-fuzzer: no crash in ${SECONDS_BUDGET}s"
