# Front door: `make run` starts the app, `make test` runs every test.
# Both install missing Debian packages first, so a fresh Debian 12 machine needs nothing else.

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=
# Extra configure flags, e.g. CMAKE_FLAGS=-DDOLL_WERROR=ON (CI: warnings fail the build).
CMAKE_FLAGS ?=

# The project's own C++ files: clang-tidy reads the product's, clang-format all of them.
TIDY_FILES   = $(shell git ls-files 'src/*.cpp')
FORMAT_FILES = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'fuzz/*.cpp')

.PHONY: all deps build run test test-asan test-tsan lint format bench fuzz soak soak-release \
        contact-sheet screenshots goldens package clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The app alone (and the window icon it shows), not the tests and benchmarks.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target dollmaker desktop-files
	$(BUILD)/dollmaker $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDOLL_SANITIZE=ON -DDOLL_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

# The monkey under ThreadSanitizer: 1,500 events through the threads that draw rasters side by
# side, draw ahead for a zoom and write pictures. The suppressions cover only reports inside
# cairo, librsvg and GLib, which are not built for it (tests/tsan.supp).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDOLL_TSAN=ON -DDOLL_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target dollmaker
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
	  $(TSAN_BUILD)/dollmaker --headless --monkey 1500 --seed 20261224

# clang-tidy (bugprone, performance: .clang-tidy) over the product's code (the compiler's own
# warnings are the build's business: a -Werror build does not make them findings), then whether
# clang-format (.clang-format) would change any file. `make format` rewrites them.
lint: build
	@echo "clang-tidy: $(words $(TIDY_FILES)) files"
	@printf '%s\n' $(TIDY_FILES) | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet --warnings-as-errors='*' \
	  --extra-arg=-Wno-error
	@echo "clang-format: $(words $(FORMAT_FILES)) files"
	@clang-format --dry-run --Werror $(FORMAT_FILES)

format:
	clang-format -i $(FORMAT_FILES)

# Every benchmark on a Release build, then the table of figures beside their goals and anchors.
BENCH_BUILD ?= build-rel
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; \
	  case $$b in *bench_window) run="python3 tools/bench/window_taps.py --run";; *) run="";; esac; \
	  $$run $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done
	python3 tools/bench/figures.py --build $(BENCH_BUILD)

# A million random events against the app, invariants checked after each; prints events per
# second and peak memory, and fails when the peak resident memory passes SOAK_PEAK_RSS_MB.
SOAK_PEAK_RSS_MB ?= 120
soak: build
	tools/soak.sh $(BUILD)/dollmaker $(or $(EVENTS),1000000) $(or $(SEED),1) $(SOAK_PEAK_RSS_MB)

# CI's long run: 100,000 events on the Release build (about two minutes), its peak resident
# memory checked against SOAK_RELEASE_PEAK_RSS_MB. The bound guards against growth, not yet the
# 100 MB the run should meet: 102 / 107 / 116 MB at seeds 1, 2 and 4 (the gallery open over a
# zoomed doll on a large window), and about 10 MB on top for the run-to-run spread.
SOAK_RELEASE_PEAK_RSS_MB ?= 126
soak-release: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target dollmaker
	tools/soak.sh $(BENCH_BUILD)/dollmaker $(or $(EVENTS),100000) $(or $(SEED),1) \
	  $(SOAK_RELEASE_PEAK_RSS_MB)

fuzz: deps
	tools/run-fuzzer.sh $(or $(SECONDS_BUDGET),60)

contact-sheet: build
	mkdir -p $(BUILD)/contact-sheet
	$(BUILD)/dollmaker-contact-sheet art/dollmaker.svg $(BUILD)/contact-sheet

# Writes the golden images of the tests anew (tests/goldens/); look at the difference before
# committing them.
goldens: build
	cd $(BUILD) && DOLL_UPDATE_GOLDENS=1 ctest -R Golden -j $(JOBS)

screenshots: build
	tools/screenshots.sh $(BUILD)/dollmaker docs/screenshots

# The .deb, here in the top folder: sudo apt install ./dollmaker_*.deb
package: build
	rm -f $(BUILD)/dollmaker_*.deb
	cd $(BUILD) && cpack
	rm -f dollmaker_*.deb
	cp $(BUILD)/dollmaker_*.deb .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-fuzz
