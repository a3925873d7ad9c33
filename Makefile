# Front door: `make run` builds and starts the display, `make test` builds and runs every test.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps deps-display configure configure-display build run test test-asan bench fuzz \
        artwork screenshot docs-help demo package windowless windows-core windows-send arm64 e2e-flightgear clean

all: build

# The display and its tools need only Qt; the tests and benchmarks need more.
deps-display:
	@bash scripts/deps.sh display

deps:
	@bash scripts/deps.sh test

configure-display: deps-display
	@cmake --preset $(PRESET) -DBUILD_TESTING=OFF -DMFI_BUILD_BENCH=OFF >/dev/null

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure-display
	@cmake --build $(BUILD) -j $(JOBS) --target mfi
	$(BUILD)/app/mfi

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	$(MAKE) test PRESET=asan

bench: build
	bash bench/run.sh $(BUILD)

fuzz: deps
	bash fuzz/run.sh $(or $(SECONDS_PER_TARGET),60)

artwork: configure-display
	@cmake --build $(BUILD) -j $(JOBS) --target mfi-artgen
	$(BUILD)/tools/artgen/mfi-artgen assets
	$(BUILD)/tools/artgen/mfi-artgen --icon packaging/org.zelvar.mfi.png

screenshot: configure-display
	@cmake --build $(BUILD) -j $(JOBS) --target mfi-render
	bash scripts/screenshot.sh $(BUILD)

# The programs' --help as the documentation quotes it (docs/options.md, the
# README's options table), written again after an option changes.
docs-help: configure-display
	@cmake --build $(BUILD) -j $(JOBS) --target mfi mfi-send mfi-render
	python3 scripts/docs_help.py $(BUILD)

demo: configure-display
	@cmake --build $(BUILD) -j $(JOBS) --target mfi mfi-send
	bash scripts/demo.sh $(BUILD)

# The Debian package of a build with the tests (make test first), installed and run in a scratch root.
package: build
	bash scripts/package_check.sh $(BUILD)

# The mfi built without Qt, on Linux, with its tests and the browser's page test (make test first).
windowless: build
	bash scripts/windowless_check.sh $(BUILD)

# The plain C++ core, the browser server, mfi.exe, mfi-send and their tests built for Windows with MinGW-w64 and run under Wine.
windows-core:
	@bash scripts/deps.sh windows
	JOBS=$(JOBS) bash scripts/windows_core.sh

# mfi-send.exe under Wine against the Linux mfi-send over loopback, then the
# Windows zip; then the zip's mfi.exe under Wine, its page in Chromium against
# mfi-render.
windows-send: windows-core configure
	@cmake --build $(BUILD) -j $(JOBS) --target mfi-send mfi-render
	bash scripts/windows_send.sh $(BUILD)
	bash scripts/windows_display.sh $(BUILD)

# The display and its tools cross-built for arm64, tested under qemu-user and
# packaged; the package's mfi-render is compared with this machine's.
arm64: configure-display
	@bash scripts/deps.sh arm64
	@cmake --build $(BUILD) -j $(JOBS) --target mfi-render mfi-send
	bash scripts/arm64.sh $(BUILD)

# The shipped FlightGear connector against the real FlightGear (installs it: 2.6 GB).
e2e-flightgear: configure
	@cmake --build $(BUILD) -j $(JOBS) --target mfi-send mfi-render
	FLIGHT=$(FLIGHT) bash scripts/e2e_flightgear.sh $(BUILD)

clean:
	rm -rf build
