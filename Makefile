# The two commands of the README, over CMake presets.
JOBS ?= $(shell nproc)
PRESET ?= default

.PHONY: demo test check deps bench-deps build test-asan test-tsan test-tsan-ci bench clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

# The main job: the demo player on its embedded default content.
demo: PRESET = default
demo: build
	bash scripts/run-demo.sh build/default

# Every test: the whole suite in the default build, the same suite under ASan and UBSan, and the
# tests of the kit's threads under ThreadSanitizer. On two cores: about 19, 18 and 8 minutes.
# Every test must pass the first time: a test that fails once is a defect to mend, never run again.
test:
	$(MAKE) check PRESET=default CTEST_ARGS="$(CTEST_ARGS)"
	$(MAKE) check PRESET=asan CTEST_ARGS="$(CTEST_ARGS)"
	$(MAKE) test-tsan-ci CTEST_ARGS="$(CTEST_ARGS)"

# Build one preset and run its suite.
check: build
	ctest --preset $(PRESET) -j $(JOBS) $(CTEST_ARGS)

test-asan:
	$(MAKE) check PRESET=asan

# Not part of `test`: GStreamer cannot run under ThreadSanitizer (its tests skip themselves).
test-tsan:
	$(MAKE) check PRESET=tsan

# The tests of the kit's threads (zuvo_add_test THREADS, ctest label tsan) under
# ThreadSanitizer, building only the targets they need.
test-tsan-ci: deps
	cmake --preset tsan
	cmake --build --preset tsan-ci -j $(JOBS)
	ctest --preset tsan-ci -j $(JOBS) $(CTEST_ARGS)

# The peers the benchmarks compare with (beyond those of deps).
bench-deps:
	bash scripts/install-bench-deps.sh

# Every benchmark, then one table of all their rows with each goal (BENCH_QUICK=1: a short run
# that checks the rows, not a measurement).
bench: bench-deps build
	bash scripts/run-benchmarks.sh build/$(PRESET)

clean:
	rm -rf build
