# Joyvale: `make run` builds and starts the desk; `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test test-sanitize test-tsan bench run clean

all: build

deps:
	@scripts/deps.sh

# Configured every time: components are picked up when their folder appears.
configure:
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: deps
	@$(MAKE) --no-print-directory build
	scripts/run-tests.sh $(BUILD_DIR)

# The non-GUI libraries' tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(BUILD_DIR)-asan -G Ninja -DJV_SANITIZE=ON -DJV_WITH_QT=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(BUILD_DIR)-asan -j $(JOBS)
	scripts/run-tests.sh $(BUILD_DIR)-asan

# The threaded libraries' tests under ThreadSanitizer; only what they run is built. Their tests
# fork children that use the libraries, threads included, as separate processes do;
# scripts/tsan-suppressions.txt says what ThreadSanitizer takes for a race and why it is none.
TSAN_LABELS ?= upqlib|upqmegl|sitedb
test-tsan: deps
	cmake -S . -B $(BUILD_DIR)-tsan -G Ninja -DJV_TSAN=ON -DJV_WITH_QT=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target $(patsubst %,tests-%,$(subst |, ,$(TSAN_LABELS)))
	TSAN_OPTIONS="die_after_fork=0 suppressions=$(CURDIR)/scripts/tsan-suppressions.txt" \
	  scripts/run-tests.sh $(BUILD_DIR)-tsan -L '$(TSAN_LABELS)' -LE fuzz

bench: deps
	@$(MAKE) --no-print-directory build
	scripts/run-bench.sh $(BUILD_DIR)

run: deps
	@$(MAKE) --no-print-directory build
	scripts/run-desk.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-tsan
