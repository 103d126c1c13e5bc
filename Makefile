# Korvelda: build, run and test. Each target first installs the Debian packages it needs
# when they are missing (as root; otherwise it prints the apt-get line and stops).
# What building and running need, what the tests add, and what the fuzzers add.
RUN_PACKAGES  := g++ cmake make libncurses-dev libical-dev libcurl4-openssl-dev libxml2-dev
TEST_PACKAGES := libgtest-dev tmux faketime groff mandoc python3 clang-format clang-tidy
# The sync's end-to-end tests run against a real CalDAV server (over https too).
TEST_PACKAGES += radicale curl openssl
# Other calendar programs that read our iCalendar and write theirs.
TEST_PACKAGES += calcurse python3-icalendar
# The fuzzers: clang with libFuzzer, and the sanitizer runtime of the clang installed, named
# once clang is there (libclang-rt-14-dev for clang 14).
FUZZ_PACKAGES := clang
FUZZ_RUNTIME  := libclang-rt-$$(clang -dumpversion | cut -d. -f1)-dev
# The organiser as it is run and installed: optimised, without its tests. The tests have
# their own build, with debugging information and assertions.
RELEASE  ?= build-release
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX   ?= /usr/local
DESTDIR  ?=

# CMake's build prints one line a step and a target; make's own "Entering directory" lines
# around it say nothing.
MAKEFLAGS += --no-print-directory

# WERROR=ON (as CI sets it) makes every warning an error.
WERROR   ?= OFF
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_WERROR=$(WERROR)

.PHONY: all deps deps-run deps-test deps-fuzz build run install uninstall test test-asan \
        soak fuzz bench clean

# make: the organiser (build-release/korvelda and its helper), with only what building it
# needs.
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

# The organiser and its helper program, optimised, in $(RELEASE).
define build-program
@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKORVELDA_TESTS=OFF \
  -DKORVELDA_WERROR=$(WERROR) >/dev/null
@cmake --build $(RELEASE) -j $(JOBS)
endef

# Everything: building, testing and fuzzing.
deps: deps-test deps-fuzz

# Only what building and running need (make, make run, make install).
deps-run:
	$(call need-packages,$(RUN_PACKAGES))

# The unit, screen and end-to-end tests (make test).
deps-test:
	$(call need-packages,$(RUN_PACKAGES) $(TEST_PACKAGES))

# The fuzzers (make fuzz): clang first, then its runtime.
deps-fuzz: deps-run
	$(call need-packages,$(FUZZ_PACKAGES))
	$(call need-packages,$(FUZZ_RUNTIME))

build: deps-test
	@$(CONFIGURE) -DKORVELDA_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the organiser with its data in run/ (ignored by git), whatever KORVELDA_DIR says.
run: deps-run
	$(build-program)
	@mkdir -p run
	@./$(RELEASE)/korvelda --dir run

# What the install() rules of CMakeLists.txt name, stripped, under DESTDIR/PREFIX (bin/korvelda,
# libexec/korvelda/korvelda-tools, the man page, README.md and LICENSE); make uninstall with
# the same PREFIX and DESTDIR removes exactly that, and the directories the install made.
install: deps-run
	$(build-program)
	@sh scripts/install.sh install "$(RELEASE)" "$(PREFIX)" "$(if $(DESTDIR),$(abspath $(DESTDIR)))"

uninstall:
	@sh scripts/install.sh uninstall "$(RELEASE)" "$(PREFIX)" "$(if $(DESTDIR),$(abspath $(DESTDIR)))"

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every test once more under AddressSanitizer and UBSan: the unit and screen tests, the
# soak's short run (240,000 keys over four seeds) and the end-to-end tests.
test-asan: deps-test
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
soak: deps-test
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON -DKORVELDA_TESTS=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target korvelda_soak
	@n=$$(( ($(SOAK_KEYS) + 99999) / 100000 )); echo "soak: $$n seeds from $(SOAK_SEED)"; \
	seq $(SOAK_SEED) $$(( $(SOAK_SEED) + n - 1 )) | \
	  xargs -P $(JOBS) -I{} ./build-asan/korvelda_soak --seed {} --keys 100000

# Each fuzzer for FUZZ_SECONDS, built with clang in build-fuzz, JOBS at a time. New inputs go
# to build-fuzz/corpus/NAME (the seeds in tests/fuzz/corpus/NAME stay as they are); a crash
# leaves its input in build-fuzz/crashes and fails the target.
FUZZ_SECONDS ?= 30
fuzz: deps-fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKORVELDA_FUZZ=ON -DKORVELDA_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target korvelda_fuzzers
	@bash tests/fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

# The program as it is installed (the optimised build), measured in a pseudo-terminal.
SYNC_BENCH_SIZE ?= 7000
bench: deps-test
	$(build-program)
	@cmake --build $(RELEASE) --target korvelda_bench korvelda_month_bench korvelda_title_bench \
	  korvelda_ical_bench
	@./$(RELEASE)/korvelda_title_bench ./$(RELEASE)/korvelda
	@./$(RELEASE)/korvelda_bench ./$(RELEASE)/korvelda
	@./$(RELEASE)/korvelda_month_bench ./$(RELEASE)/korvelda
	@./$(RELEASE)/korvelda_ical_bench ./$(RELEASE)/korvelda
	@bash bench/agenda_bench.sh ./$(RELEASE)/korvelda
	@# The sync against a real Radicale on loopback: the first sync of a 7,000-appointment book
	@# (bounded by the server's PUTs) and no-change syncs (SYNC_BENCH_SIZE to change the size).
	@/usr/bin/python3 bench/sync_bench.py ./$(RELEASE)/korvelda $(SYNC_BENCH_SIZE)

clean:
	rm -rf $(BUILD) $(RELEASE) build-asan build-fuzz
