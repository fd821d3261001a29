# Developer entry points. `make run` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps build run test unit e2e fuzz bench clean

deps:
	tools/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./build/tirsa-alerts $(ARGS)

# Every test: unit and end-to-end through ctest, then the short fuzz runs.
test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

unit: build
	ctest --preset default -j $(JOBS) -L unit

e2e: build
	ctest --preset default -L e2e

# Short libFuzzer runs (clang only); FUZZ_SECONDS=600 make fuzz for a longer one.
fuzz: deps
	tools/run-fuzzers $(FUZZ_SECONDS)

bench: build
	tools/run-benchmarks

clean:
	rm -rf build build-fuzz
