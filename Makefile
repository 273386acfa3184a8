# The two doors: `make run` and `make test`. Both install what is missing (as root) and build
# through the CMake presets; everything else here is a thin wrapper too.
.PHONY: all deps build run test docs clean

JOBS ?= $(shell nproc)

all: build

deps:
	@tools/setup/ensure-packages.sh

build: deps
	cmake --preset host
	cmake --build --preset host -j $(JOBS)

test: build
	ctest --preset host -j $(JOBS)
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

run: build
	tools/view/run.sh

# The README's pictures, from the ROM in the emulator.
docs: build
	build/host/vexlo-view build/vexlo.nds --headless --frames 3 --screenshot docs/aliased.png
	build/host/vexlo-view build/vexlo.nds --headless --frames 5 --keys R@1 --screenshot docs/antialiased.png

clean:
	rm -rf build
