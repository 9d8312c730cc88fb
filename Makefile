# The two commands of the README, over CMake presets.
JOBS ?= $(shell nproc)
PRESET ?= default

.PHONY: demo test deps build test-asan test-tsan bench clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

# The main job: the demo player on its embedded default content.
demo: PRESET = default
demo: build
	bash scripts/run-demo.sh build/default

# Build and run every test.
test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	$(MAKE) test PRESET=asan

test-tsan:
	$(MAKE) test PRESET=tsan

bench: build
	bash scripts/run-benchmarks.sh build/$(PRESET)

clean:
	rm -rf build
