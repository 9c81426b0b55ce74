# Front door: `make run` starts the app, `make test` runs every test.
# Both install missing Debian packages first, so a fresh Debian 12 machine needs nothing else.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

.PHONY: all deps build run test test-asan bench fuzz soak contact-sheet screenshots goldens package clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/dollmaker $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDOLL_SANITIZE=ON -DDOLL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# A million random events against the app, invariants checked after each; prints events per
# second and peak memory, and fails when the peak resident memory passes SOAK_PEAK_RSS_MB.
SOAK_PEAK_RSS_MB ?= 120
soak: build
	tools/soak.sh $(BUILD)/dollmaker $(or $(EVENTS),1000000) $(or $(SEED),1) $(SOAK_PEAK_RSS_MB)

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
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
