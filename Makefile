# The two doors: `make run` and `make test`. Both install what is missing (as root) and build
# through the CMake presets; everything else here is a thin wrapper too.
.PHONY: all deps build run test clean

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

clean:
	rm -rf build
