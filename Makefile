# Korvelda: build, run and test. Each target first installs the Debian packages it needs
# when they are missing (as root; otherwise it prints the apt-get line and stops).
# What running needs, and what the tests add.
RUN_PACKAGES  := g++ cmake make libncurses-dev libical-dev libcurl4-openssl-dev libxml2-dev
TEST_PACKAGES := libgtest-dev tmux faketime groff python3 clang-format
# The sync's end-to-end tests run against a real CalDAV server.
TEST_PACKAGES += radicale curl
# Other calendar programs that read our iCalendar and write theirs.
TEST_PACKAGES += calcurse python3-icalendar
# The fuzzers: clang with libFuzzer and its sanitizer runtime.
TEST_PACKAGES += clang libclang-rt-14-dev
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX   ?= /usr/local
DESTDIR  ?=

# WERROR=ON (as CI sets it) makes every warning an error.
WERROR   ?= OFF
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELDA_WERROR=$(WERROR)

.PHONY: all deps deps-run build run install test test-asan soak fuzz bench clean

# make: the organiser alone (build/korvelda), with only what running needs.
all: deps-run
	$(build-program)

# $(call need-packages,LIST): installs what LIST lacks, or prints how to. On a system
# without dpkg-query nothing is checked: the build is simply tried.
define need-packages
@command -v dpkg-query >/dev/null 2>&1 || exit 0; \
missing=""; \
for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
done; \
[ -z "$$missing" ] && exit 0; \
if [ "$$(id -u)" = 0 ]; then \
  echo "installing:$$missing"; \
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
else \
  echo "Korvelda needs these Debian packages:$$missing"; \
  echo "Install them with:"; \
  echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
  exit 1; \
fi
endef

# The organiser without its tests: configures without them where GoogleTest is missing.
define build-program
@$(CONFIGURE) -DKORVELDA_TESTS=AUTO >/dev/null
@cmake --build $(BUILD) -j $(JOBS) --target korvelda
endef

# Everything: running and testing.
deps:
	$(call need-packages,$(RUN_PACKAGES) $(TEST_PACKAGES))

# Only what running needs (make, make run, make install).
deps-run:
	$(call need-packages,$(RUN_PACKAGES))

build: deps
	@$(CONFIGURE) -DKORVELDA_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the organiser with its data in run/ (ignored by git), whatever KORVELDA_DIR says.
run: deps-run
	$(build-program)
	@mkdir -p run
	@./$(BUILD)/korvelda --dir run

# bin/korvelda, share/man/man1/korvelda.1 and share/doc/korvelda/README.md under
# DESTDIR/PREFIX.
install: deps-run
	$(build-program)
	@DESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test once more under AddressSanitizer and UBSan: the unit and screen tests, the
# soak's short run (240,000 keys over four seeds) and the end-to-end tests.
test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON -DKORVELDA_TESTS=ON \
	  -DKORVELDA_WERROR=$(WERROR) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L 'unit|soak'
	@# The end-to-end tests preload libfaketime ahead of the sanitizer runtime. Their leak
	@# check is off: when a test closes the terminal under a program, LeakSanitizer's check at
	@# its exit hangs on the process it stops (the unit tests and the soak keep the check).
	@ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L e2e

# The soak at length under the sanitizers: SOAK_KEYS keys in seeds of 100,000 from
# SOAK_SEED (new ones each time unless given), JOBS at a time. A failure names its seed.
SOAK_KEYS ?= 5000000
SOAK_SEED ?= $(shell date +%s)
soak: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON -DKORVELDA_TESTS=ON >/dev/null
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
	@cmake --build $(BUILD) --target korvelda_bench korvelda_month_bench
	@./$(BUILD)/korvelda_bench ./$(BUILD)/korvelda
	@./$(BUILD)/korvelda_month_bench ./$(BUILD)/korvelda

clean:
	rm -rf build build-asan build-fuzz
