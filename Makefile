BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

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

# An upward include or a cycle between folders fails the tests before they run.
test: build
	@scripts/check-layers
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Google Benchmark programs, then OMXPanel's idle costs beside a minimal tray application.
bench: build
	@for b in $(BUILD_DIR)/bench/omx_bench_*; do echo "== $$b"; $$b; done
	@echo "== bench/idle.sh"; bench/idle.sh --build $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
