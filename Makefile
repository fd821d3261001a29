# Developer entry points. `make run` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps build build-asan run test unit e2e fuzz bench clean

deps:
	tools/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The same tree with AddressSanitizer and UndefinedBehaviorSanitizer, at build-asan/.
build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: build
	./build/tirsa-alerts $(ARGS)

# Every test: unit and end-to-end through ctest, the unit tests (and the
# end-to-end cases labelled asan) again under the sanitizers, then the short
# fuzz runs.
test: build build-asan
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS) -L 'unit|asan'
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
	rm -rf build build-fuzz build-asan
