# Front door: `make run` builds and starts the display, `make test` builds and runs every test.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-asan bench fuzz artwork screenshot demo e2e-flightgear clean

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/mfi

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	$(MAKE) test PRESET=asan

bench: build
	bash bench/run.sh $(BUILD)

fuzz: deps
	bash fuzz/run.sh $(or $(SECONDS_PER_TARGET),60)

artwork: build
	$(BUILD)/tools/artgen/mfi-artgen assets

screenshot: build
	bash scripts/screenshot.sh $(BUILD)

demo: build
	bash scripts/demo.sh $(BUILD)

# The shipped FlightGear connector against the real FlightGear (installs it: 2.6 GB).
e2e-flightgear: configure
	@cmake --build $(BUILD) -j $(JOBS) --target mfi-send mfi-render
	bash scripts/e2e_flightgear.sh $(BUILD)

clean:
	rm -rf build
