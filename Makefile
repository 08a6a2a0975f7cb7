# Two build trees: build/ for playing and benchmarks, build-test/ with sanitizers for the tests.
JOBS ?= $(shell nproc)
BUILD := build
TEST_BUILD := build-test

.PHONY: deps build play test demo bench screenshots clean fuzz install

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
	JOBS=$(JOBS) ./scripts/fuzz $(FUZZ_TEST_SECONDS)

# Every parser of outside or content input under libFuzzer (clang), FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 3
fuzz: deps
	JOBS=$(JOBS) ./scripts/fuzz $(FUZZ_SECONDS)

# The game, its content, a desktop entry and an icon under PREFIX (bin/, share/truckgame/, ...).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-fuzz
