# Two build trees: build/ for playing and benchmarks, build-test/ with sanitizers for the tests.
JOBS ?= $(shell nproc)
BUILD := build
TEST_BUILD := build-test

.PHONY: deps build play test demo bench screenshots clean

deps:
	@./scripts/setup-deps

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_TESTS=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Windowed when a display is there, headless otherwise.
play: build
	@./scripts/play

demo: build
	./$(BUILD)/bin/truckgame --headless --autopilot

bench: build
	@./scripts/bench

# The picture gallery (menus, missions, dialogs, languages) in build/screenshots/.
screenshots: build
	@./scripts/screenshots

test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILL_SANITIZE=ON -DQUILL_BENCH=OFF \
	  -DQUILL_UNITY=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
