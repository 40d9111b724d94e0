# Two commands do everything: `make run` builds and starts the game in a
# window, `make test` builds and runs every test.
BUILD ?= build
PLAY ?= play
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps build run test gallery bench bench-sim clean check fuzz soak

all: build

deps:
	@tools/ensure-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game runs in a play folder of its own: it gets a fresh copy of zobl.fnt
# each time, and Zobl.dat (the top-10 table) stays there across rebuilds and
# clean builds.
run: build
	mkdir -p $(PLAY)
	cp data/zobl.fnt $(PLAY)/zobl.fnt
	cd $(PLAY) && ../$(BUILD)/zorbelkan

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every block style and colour, the framed shapes, the fonts and the large
# lettering as PNG sheets in the build folder.
gallery: build
	cmake --build $(BUILD) --target gallery

# One table: CPU waiting (menu, round) against a busy-polling baseline,
# key-to-frame latency, start-up time, peak memory, the sim's speed and the
# script fuzz target's rate.
bench: build
	tools/bench_report.sh $(BUILD)

# The sim's rows of the same table only: no X server, no window measures.
bench-sim: build
	BENCH_PARTS=sim tools/bench_report.sh $(BUILD)

# The proof: sanitizer build and its tests, fuzz smoke run, short soak.
check:
	JOBS=$(JOBS) tools/check.sh

# Every fuzz target for FUZZ_SECONDS each, on FUZZ_JOBS processes.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz:
	tools/ensure-deps.sh --check
	JOBS=$(JOBS) tools/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_JOBS)

# GAMES whole games of random keys with every invariant checked after each
# key, in the sanitizer build; SEED picks the games (a failure names its seed).
GAMES ?= 1000
SEED ?= 1
soak:
	tools/ensure-deps.sh --check
	CHECK_BUILD=build-check JOBS=$(JOBS) tools/soak.sh $(GAMES) $(SEED)

clean:
	rm -rf $(BUILD) build-check build-fuzz
