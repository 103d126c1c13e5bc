# Korvelda: build, run and test. Every target installs what is missing first.
PACKAGES := g++ cmake make libncurses-dev libgtest-dev tmux faketime
# The fuzzers: clang with libFuzzer and its sanitizer runtime.
PACKAGES += clang libclang-rt-14-dev
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run test test-asan soak fuzz bench clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Korvelda needs these Debian packages:$$missing"; \
	    echo "Install them with:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/korvelda

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit and screen tests once more, under AddressSanitizer and UBSan, and the soak's
# short run (240,000 keys over four seeds).
test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target korvelda_tests korvelda_soak
	@ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L 'unit|soak'

# The soak at length under the sanitizers: SOAK_KEYS keys in seeds of 100,000 from
# SOAK_SEED (new ones each time unless given), JOBS at a time. A failure names its seed.
SOAK_KEYS ?= 5000000
SOAK_SEED ?= $(shell date +%s)
soak: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target korvelda_soak
	@n=$$(( ($(SOAK_KEYS) + 99999) / 100000 )); echo "soak: $$n seeds from $(SOAK_SEED)"; \
	seq $(SOAK_SEED) $$(( $(SOAK_SEED) + n - 1 )) | \
	  xargs -P $(JOBS) -I{} ./build-asan/korvelda_soak --seed {} --keys 100000

# Each fuzzer for FUZZ_SECONDS, built with clang in build-fuzz, JOBS at a time. New inputs go
# to build-fuzz/corpus/NAME (the seeds in tests/fuzz/corpus/NAME stay as they are); a crash
# leaves its input in build-fuzz/crashes and fails the target.
FUZZ_SECONDS ?= 30
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKORVELDA_FUZZ=ON -DKORVELDA_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target korvelda_fuzzers
	@bash tests/fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

bench: build
	@cmake --build $(BUILD) --target korvelda_bench
	@./$(BUILD)/korvelda_bench ./$(BUILD)/korvelda

clean:
	rm -rf build build-asan build-fuzz
