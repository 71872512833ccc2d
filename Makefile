# Two commands matter on a fresh Debian 12 machine: `make play` and `make test`.
# Every target installs what the machine lacks first (scripts/install-deps.sh).

JOBS      ?= $(shell nproc)
BUILD     ?= build/release
ASAN      ?= build/asan
ARM64     ?= build/arm64
FUZZ      ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
SOAK_MINUTES ?= 30
ASAN_SOAK_MINUTES ?= 6
CMAKE_GEN := -G Ninja

.PHONY: deps build play test bench test-asan soak test-arm64 fuzz clean

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/tarnwood

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 600

bench: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)
	scripts/run-benchmarks.sh $(BUILD)

ASAN_CONFIGURE := cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARNWOOD_SANITIZE=ON \
  -DTARNWOOD_BUILD_BENCH=OFF

# Every test under the sanitizers, then a short soak (ASAN_SOAK_MINUTES).
test-asan: deps
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN) -j $(JOBS) --output-on-failure --timeout 900
	tests/soak/run-soak.sh $(ASAN) $(ASAN_SOAK_MINUTES)

# One sanitizer run of the game for SOAK_MINUTES: the new player's start, then lobby <-> battle cycles, judged
# by tests/soak/soakcheck (no sanitizer report, no leak, no error line, flat memory); see tests/soak/run-soak.sh.
soak: deps
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN) -j $(JOBS) --target tarnwood soakcheck
	tests/soak/run-soak.sh $(ASAN) $(SOAK_MINUTES)

test-arm64:
	@scripts/install-deps.sh --arm64
	cmake -S . -B $(ARM64) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTARNWOOD_PORTABLE_ONLY=ON -DTARNWOOD_BUILD_BENCH=OFF
	cmake --build $(ARM64) -j $(JOBS)
	ctest --test-dir $(ARM64) -j $(JOBS) --output-on-failure --timeout 900

# Every fuzz target under libFuzzer (clang-16, address and undefined-behaviour sanitizers), FUZZ_SECONDS each.
fuzz:
	@scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-16 \
	  -DCMAKE_CXX_COMPILER=clang++-16 -DTARNWOOD_FUZZ=ON -DTARNWOOD_BUILD_BENCH=OFF
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_all
	scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build
