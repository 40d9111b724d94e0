# Two commands do everything: `make run` builds and starts the game in a
# window, `make test` builds and runs every test.
BUILD ?= build
PLAY ?= play
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# No test may take longer than this many seconds: a hang fails with its name.
TEST_TIMEOUT ?= 1500

.PHONY: all deps configure build run test gallery bench bench-sim clean check fuzz soak package package-check release-builds web web-test windows windows-test

all: build

deps:
	@tools/ensure-deps.sh

# The developers' build: warnings are errors (a folder configured before that
# option existed gets it here too).
configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBELKAN_WERROR=ON; \
	elif ! grep -qs '^ZORBELKAN_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt; then \
	  cmake -S . -B $(BUILD) -DZORBELKAN_WERROR=ON; \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game runs in a play folder of its own: it gets a fresh copy of zobl.fnt
# each time, and Zobl.dat (the top-10 table) stays there across rebuilds and
# clean builds. Only the game and its font's check are built, and quietly:
# the tests and tools wait for `make test`.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zorbelkan zobl_font_check -- --no-print-directory
	@mkdir -p $(PLAY)
	@cp data/zobl.fnt $(PLAY)/zobl.fnt
	@cd $(PLAY) && ../$(BUILD)/zorbelkan

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The Windows build tested under Wine against the Linux build (a Wine prefix
# of its own in the Windows build folder).
windows-test: build windows
	tools/windows_test.sh $(BUILD) $(WINDOWS_BUILD)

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

# The proof: sanitizer build and its tests, fuzz smoke run, short soak, the
# Debian package checked in a fresh Debian root.
check:
	JOBS=$(JOBS) TEST_TIMEOUT=$(TEST_TIMEOUT) tools/check.sh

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

# The Debian packages (zorbelkan and zorbelkan-sim, with their -dbgsym) in
# build-package, built with dpkg-buildpackage from debian/ as a distribution
# builds them, then lintian and hardening-check.
package:
	tools/ensure-deps.sh --package
	JOBS=$(JOBS) tools/make_package.sh build-package

# The packages built in a fresh Debian 12 root made by debootstrap with only
# their build dependencies, checked, installed there with apt and the
# installed programs run (debian/tests/smoke).
package-check:
	tools/ensure-deps.sh --package
	JOBS=$(JOBS) tools/package_check.sh build-package-check

# Release builds with g++ and with clang, warnings as errors (CI builds them
# once; their tests are the same as make test's).
release-builds:
	tools/ensure-deps.sh --check
	JOBS=$(JOBS) tools/release_builds.sh

# The browser build: the game compiled to WebAssembly with Debian's
# emscripten, and the static site in $(WEB_BUILD)/site (serve it with
# `python3 -m http.server -d $(WEB_BUILD)/site`). Optimised links need Node's
# Debian modules.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@tools/ensure-deps.sh --web
	@test -f $(WEB_BUILD)/CMakeCache.txt || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DZORBELKAN_WERROR=ON
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The site played in Debian's Chromium (headless) and checked against the sim.
web-test: build web
	BUILD_DIR=$(BUILD) WEB_SITE_DIR=$(WEB_BUILD)/site tools/web_test.sh

# The Windows build: zorbelkan.exe and zorbelkan-sim.exe for 64-bit Windows,
# cross-built with Debian's mingw-w64 over static SDL2 and libpng built from
# Debian's source packages (kept in $(WINDOWS_LIBS_CACHE), which make clean
# leaves, so that they are built once). The executables need only Windows'
# own DLLs, which the last step checks.
WINDOWS_BUILD ?= build-windows
WINDOWS_LIBS_CACHE ?= build-windows-libs
# The icon comes from the Linux build's drawing of it.
windows: deps
	@tools/ensure-deps.sh --windows
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBELKAN_WERROR=ON
	cmake --build $(BUILD) --target icons -j $(JOBS)
	@libs=$$(JOBS=$(JOBS) tools/windows_libs.sh $(WINDOWS_LIBS_CACHE)) && \
	  cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw64-toolchain.cmake \
	    -DZORBELKAN_WINDOWS_LIBS=$$libs -DZORBELKAN_ICON_FOLDER=$(abspath $(BUILD))/icons/hicolor \
	    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZORBELKAN_WERROR=ON >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	tools/windows_dll_check.sh $(WINDOWS_BUILD)/zorbelkan.exe $(WINDOWS_BUILD)/zorbelkan-sim.exe

clean:
	rm -rf $(BUILD) build-check build-fuzz build-package build-package-check build-release-gcc build-release-clang $(WEB_BUILD) $(WINDOWS_BUILD)
