# Two commands bring Vesk up on a fresh Debian 12 machine: `make run` and `make test`.
.PHONY: setup build run test bench clean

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

bench: build
	bench/serve.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) build
