# Korvelda: build, run and test. Each target first installs the Debian packages it needs
# when they are missing (as root; otherwise it prints the apt-get line and stops).
# What running needs, and what the tests add.
RUN_PACKAGES  := g++ cmake make libncurses-dev libical-dev
TEST_PACKAGES := libgtest-dev tmux faketime groff
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX   ?= /usr/local
DESTDIR  ?=

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps deps-run build run install test test-asan bench clean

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
	@cd run && env -u KORVELDA_DIR $(abspath $(BUILD))/korvelda

# bin/korvelda, share/man/man1/korvelda.1 and share/doc/korvelda/README.md under
# DESTDIR/PREFIX.
install: deps-run
	$(build-program)
	@DESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit and screen tests once more, under AddressSanitizer and UBSan.
test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON -DKORVELDA_TESTS=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target korvelda_tests
	@ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L unit

bench: build
	@cmake --build $(BUILD) --target korvelda_bench korvelda_month_bench
	@./$(BUILD)/korvelda_bench ./$(BUILD)/korvelda
	@./$(BUILD)/korvelda_month_bench ./$(BUILD)/korvelda

clean:
	rm -rf build build-asan
