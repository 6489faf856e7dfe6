BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30

.PHONY: deps configure build run test test-sanitize fuzz fuzz-smoke bench clean preview-references

deps:
	@scripts/deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The application starts the development engine, which takes the demo option from it.
run: build
	@OMX_DEV_DEMO=1 OMX_DEV_NOTICES=1 $(BUILD_DIR)/Ombrix/OMXPanel

# The layout preview's reference pictures, written anew from this build (see
# docs/LAYOUT-PREVIEW.md); the render check of make test compares with them.
preview-references: build
	@BUILD_DIR=$(abspath $(BUILD_DIR)) scripts/regenerate-preview-references

# An upward include or a cycle between folders fails the tests before they run.
test: build
	@scripts/check-layers
	@scripts/check-format
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The whole suite under ASan and UBSan, the threaded suites under TSan; clang, each in a build
# folder of its own.
test-sanitize: deps
	@JOBS=$(JOBS) scripts/test-sanitized address $(ASAN_DIR)
	@JOBS=$(JOBS) scripts/test-sanitized thread $(TSAN_DIR)

# The fuzz targets of fuzz/ (clang, libFuzzer); fuzz-smoke runs each for FUZZ_SECONDS.
fuzz: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
		CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja \
			-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMX_FUZZ=ON; \
	fi
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target omx_fuzzers

fuzz-smoke: fuzz
	@fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

# The Google Benchmark programs, then OMXPanel's idle costs beside a minimal tray application.
bench: build
	@for b in $(BUILD_DIR)/bench/omx_bench_*; do echo "== $$b"; $$b; done
	@echo "== bench/idle.sh"; bench/idle.sh --build $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR)
