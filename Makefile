# Two commands bring Vesk up on a fresh Debian 12 machine: `make run` and `make test`.
.PHONY: setup build run test bench package clean

BUILD_DIR := out

setup:
	@scripts/setup

build: setup
	cmake -S . -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j2

# With a display: a local reference cloud with demo data and the desktop window pointed at it.
# Without one: the server alone, for an ordinary browser.
run: build
	@scripts/run $(BUILD_DIR)

test:
	@scripts/test-all

# Every benchmark prints its own figures against its targets; none of them is a test.
bench: build
	bench/serve.sh $(BUILD_DIR)
	VESK_BIN_DIR=$(BUILD_DIR) bench/relay.sh
	VESK_BIN_DIR=$(BUILD_DIR) bench/cloud.sh
	VESK_BIN_DIR=$(BUILD_DIR) bench/cloud-engines.sh
	node bench/offline-store/run.mjs
	VESK_BIN_DIR=$(BUILD_DIR) node bench/pos-counter/run.mjs
	VESK_BIN_DIR=$(BUILD_DIR) node bench/sync/run.mjs
	VESK_BIN_DIR=$(BUILD_DIR) node bench/net/run.mjs

# The Debian packages vesk and vesk-cloud, in $(BUILD_DIR)/ (see README).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) build
