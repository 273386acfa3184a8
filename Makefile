# The two doors: `make run` and `make test`. Both install what is missing (as root) and build
# through the CMake presets; everything else here is a thin wrapper too.
.PHONY: all deps deps-run build build-run run test stress web web-serve facts docs bench fuzz soak clean

JOBS ?= $(shell nproc)
# Configuring says only what goes wrong (CMake's errors and warnings are on standard error): the
# preset's variables and CMake's progress would bury what a target itself prints.
CONFIGURE = cmake --preset $(1) >/dev/null

all: build

# `make run` installs and builds only what the window needs; everything else adds the rest.
deps-run:
	@tools/setup/ensure-packages.sh run

deps:
	@tools/setup/ensure-packages.sh run test

build-run: deps-run
	$(call CONFIGURE,run)
	cmake --build --preset run -j $(JOBS)

build: deps
	$(call CONFIGURE,host)
	cmake --build --preset host -j $(JOBS)

# After each run, the skipped tests with their reasons (CTest's summary lists only their names).
test: build
	ctest --preset host -j $(JOBS); s=$$?; python3 tests/report.py build/host/tests.xml; exit $$s
	$(call CONFIGURE,sanitize)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS); s=$$?; python3 tests/report.py build/sanitize/tests.xml; exit $$s

# The suite as users' machines run it: idle, beside a busy loop on every CPU, on two CPUs and on
# one, five runs each (STRESS=--short: loaded once and on two CPUs once), then which test failed
# how often and how.
# STRESS reaches the script through the environment, split into words but never run by a shell.
STRESS ?=
export STRESS
stress: build
	$(call CONFIGURE,sanitize)
	cmake --build --preset sanitize -j $(JOBS)
	python3 tests/stress.py $$STRESS

run: build-run
	tools/view/run.sh

# The demo as a static web page, built with the rest in build/host/web, and that page served on
# 127.0.0.1:$(PORT). PORT reaches the server through its environment, never through the recipe's
# shell.
PORT ?= 8000
export PORT
web: build
	@echo "The web page is in build/host/web."

web-serve: web
	python3 tools/web/serve.py build/host/web

# The C++ facts other languages read, written again: the console's for JavaScript, Python and
# shell (tools/facts), the melonDS core's buttons for its frontend (tools/machine).
facts: deps
	$(call CONFIGURE,host)
	cmake --build --preset host --target vexlo-console-facts vexlo-core-buttons
	build/host/tools/facts/vexlo-console-facts --write tools/facts
	build/host/tools/machine/vexlo-core-buttons --write tools/machine

# Each libFuzzer target for FUZZ_SECONDS (default 60), under ASan and UBSan.
fuzz: deps
	$(call CONFIGURE,fuzz)
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run.sh build/fuzz

# The host rasterisers against the libraries people use and against the store-only limit; the
# console figures; what a frame costs on every machine and in the web page in each browser.
bench: build
	python3 tools/bench/report.py build/host/vexlo-bench
	build/host/vexlo-console-bench build/host/console/bench-roms build/vexlo.nds
	build/host/vexlo-machine-bench build/vexlo.nds
	node tools/bench/page_bench.mjs build/host/web build/host/web-test/node_modules tools/web/serve.py

# The long soak runs: 100,000 frames on the simulated console, 10,000 of the ROM in DeSmuME.
soak: build
	VEXLO_SOAK_FRAMES=100000 VEXLO_SOAK_ROM_FRAMES=10000 build/host/tests/soak_test

# The README's pictures, from the ROM in the emulator.
docs: build
	build/host/vexlo-view build/vexlo.nds --headless --frames 3 --screenshot docs/aliased.png
	build/host/vexlo-view build/vexlo.nds --headless --frames 5 --keys R@1 --screenshot docs/antialiased.png

clean:
	rm -rf build
