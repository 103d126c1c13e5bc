# Korvelda: build, run and test. Every target installs what is missing first.
PACKAGES := g++ cmake make libncurses-dev libical-dev libgtest-dev tmux faketime calcurse \
            python3-icalendar
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps build run test test-asan bench clean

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

# The unit and screen tests once more, under AddressSanitizer and UBSan.
test-asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVELDA_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS) --target korvelda_tests
	@ctest --test-dir build-asan --output-on-failure -j $(JOBS) -L unit

bench: build
	@cmake --build $(BUILD) --target korvelda_bench
	@./$(BUILD)/korvelda_bench ./$(BUILD)/korvelda

clean:
	rm -rf build build-asan
