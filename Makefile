# The two commands a newcomer needs: `make play` and `make test`. Each installs what it needs.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build game play test test-fast test-asan bench fuzz format clean web serve-web test-web test-web-pass

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

# The program and every test program.
build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The program alone: what `make play` needs, without the test programs.
game: configure
	cmake --build $(BUILD) -j$(JOBS) --target shellstack

# Opens the game window when a display is present; otherwise the bot plays headless.
play: game
	@scripts/play $(BUILD)/shellstack

# The whole suite, warnings as errors, then again under AddressSanitizer + UndefinedBehaviorSanitizer
# (with precompiled headers and line tables only: see cmake/), then a short run of each fuzz target, then
# the short web pass (the browser build against build-ci's program: scripts/run-web-pass).
test: deps
	cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELLSTACK_WERROR=ON -DSHELLSTACK_DEBUG_INFO=none >/dev/null
	cmake --build build-ci -j$(JOBS)
	scripts/run-tests build-ci
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSHELLSTACK_WERROR=ON -DSHELLSTACK_SANITIZE=ON \
	  -DSHELLSTACK_DEBUG_INFO=lines >/dev/null
	cmake --build build-asan -j$(JOBS)
	scripts/run-tests build-asan
	FUZZ_SEED=1 scripts/run-fuzz $(CI_FUZZ_SECONDS) build-fuzz
	scripts/run-web-pass build-ci/shellstack build-web

# Just the optimised suite, for the edit-compile-test loop.
test-fast: build
	scripts/run-tests $(BUILD)

# Each fuzz target (fuzz/) for FUZZ_SECONDS after replaying its seeds and kept crash inputs; `make test`
# runs the same for CI_FUZZ_SECONDS each.
FUZZ_SECONDS ?= 300
CI_FUZZ_SECONDS ?= 15
fuzz: deps
	scripts/run-fuzz $(FUZZ_SECONDS) build-fuzz

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSHELLSTACK_BENCH=ON -DSHELLSTACK_TESTS=OFF >/dev/null
	cmake --build build-bench -j$(JOBS)
	scripts/run-bench build-bench

# The browser build (WebAssembly + WebGL2, touch) into build-web/: the page in build-web/page/, the wasm
# libraries built once into ~/.cache/shellstack-web. `make serve-web` serves the page on localhost;
# `make test-web` runs the platform and game suites under node.
web:
	scripts/build-web build-web

serve-web: web
	scripts/serve-web build-web/page

test-web:
	scripts/test-web build-web

# The short web pass: three levels of node autoplay against the desktop program (build-ci's, built here
# as `make test` builds it), the page in headless Chromium.
test-web-pass: deps
	cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHELLSTACK_WERROR=ON -DSHELLSTACK_DEBUG_INFO=none >/dev/null
	cmake --build build-ci -j$(JOBS) --target shellstack
	scripts/run-web-pass build-ci/shellstack build-web

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-ci build-asan build-bench build-fuzz build-web
