# Entry points. Each target installs what is missing, configures and builds.
PRESET ?= default
BUILD_DIR = $(if $(filter asan,$(PRESET)),build-asan,build)

.PHONY: all deps configure build test test-native test-asan storm play contact-sheet bench soak fuzz format check-format clean web play-web test-web bench-web

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Every test: the native suite, then the browser build's tests.
test: test-native test-web

test-native: build
	@ctest --preset $(PRESET)

test-asan:
	@$(MAKE) --no-print-directory test-native PRESET=asan

# Random input over every screen, under the sanitizers, for STORM_SECONDS
# (default 60) with fresh seeds; a fault prints its seed and replay command.
storm:
	@$(MAKE) --no-print-directory build PRESET=asan
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	build-asan/tests/storm/kuri-storm --seconds $${STORM_SECONDS:-60} --out build-asan/storm-records $(ARGS)

# Builds only what the window needs (the program and its resource tree), not
# the tests and benchmarks, so a first play on a fresh clone opens sooner.
play: configure
	@cmake --build --preset $(PRESET) --target kuri resources
	@$(BUILD_DIR)/apps/kuri/kuri $${KURI_START:+--start $$KURI_START} $(ARGS)

contact-sheet: build
	@cmake --build --preset $(PRESET) --target contact-sheet

# Benchmarks that open a window get a virtual display when there is none.
bench: build
	@x=$$([ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && command -v xvfb-run >/dev/null && echo "xvfb-run -a"); \
	for b in $(BUILD_DIR)/bench/bench_*; do $$x $$b --benchmark_min_time=0.2 || exit 1; done

# Plays SOAK_PLAYS plays (1000) in one kuri-sim and checks that memory and
# live objects stay flat.
soak: build
	@KURI_SIM=$(BUILD_DIR)/apps/kuri-sim/kuri-sim scripts/soak $(SOAK_PLAYS)

# Builds the libFuzzer targets only, then runs each for FUZZ_SECONDS. Inputs
# may grow to the largest seed (libFuzzer would read seeds past 1 MiB only
# in part: the web pages go up to their 2 MiB limit).
fuzz: deps
	@cmake --preset fuzz >/dev/null && cmake --build --preset fuzz
	@for f in build-fuzz/tests/fuzz/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f); \
	mkdir -p build-fuzz/corpus/$$n; \
	len=$$(find tests/fuzz/corpus/$$n -type f -printf '%s\n' | sort -n | tail -n 1); \
	[ "$${len:-0}" -gt 4096 ] || len=4096; \
	$$f -max_total_time=$${FUZZ_SECONDS:-30} -rss_limit_mb=2048 -max_len=$$len \
	  build-fuzz/corpus/$$n tests/fuzz/corpus/$$n || exit 1; done

# Formatting is mechanical: .clang-format at the root.
FORMAT_FILES = $$(git ls-files '*.cpp' '*.h' ':!resources/**')
format:
	@clang-format -i $(FORMAT_FILES)

check-format:
	@clang-format --dry-run -Werror $(FORMAT_FILES)

# The browser build: the libraries built once from Debian's sources into
# build-web/prefix, then the game and its site in build-web/site.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@scripts/build-web-deps
	@$(WEB_ENV) emcmake cmake -S . -B build-web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
	@$(WEB_ENV) cmake --build build-web/game

# Serves the site on 127.0.0.1:$(PORT) (8080 unless given).
play-web: web
	@scripts/serve-web build-web/site $${PORT:-8080}

# Browser tests in headless chromium; the trace tests compare with kuri-sim.
test-web: web build
	@tests/browser/run

# The browser build's figures beside their bounds (site size, first frame,
# play frame against the native build, a minute of live autoplay).
bench-web: web build
	@[ -d tests/browser/node_modules/playwright-core ] || (cd tests/browser && npm ci --no-audit --no-fund --silent)
	@node bench/web/figures.mjs

clean:
	rm -rf build build-asan build-fuzz build-clang build-release build-web/game build-web/site
