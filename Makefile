BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: deps deps-test configure build run test bench install uninstall clean

# What building and running need; the test suites need more on top.
deps:
	@scripts/install-deps

deps-test:
	@scripts/install-deps --tests

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUILLBAY_WERROR=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/quillbay

# A tree first configured by `make run` has no suites yet: configure again once the test
# libraries are there.
test: deps-test $(BUILD)/build.ninja
	@[ -f $(BUILD)/tests/CTestTestfile.cmake ] || cmake $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	scripts/run-tests $(BUILD)

bench: deps-test $(BUILD)/build.ninja
	@[ -f $(BUILD)/tests/CTestTestfile.cmake ] || cmake $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	scripts/run-bench $(BUILD)

# Builds what is missing and copies, stripped; installs no packages, so that it works offline and
# without root, as in a packager's chroot (the packages come from `make deps`).
install: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quillbay
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	DESTDIR="$(DESTDIR)" scripts/uninstall $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD)
