# The two commands users need:
#   make run    install what is missing, build, and start the viewer from this folder
#   make test   install what is missing (test tools too), build, run every test
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps test-deps unit e2e bench clean

run: deps
	cmake -S . -B $(BUILD) -DZELVANE_TESTS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target zelvane
	./$(BUILD)/zelvane

test: test-deps
	cmake -S . -B $(BUILD) -DZELVANE_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	$(MAKE) --no-print-directory unit e2e

unit:
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/tests/unit/unit_tests

e2e:
	tests/e2e/run $(BUILD)

deps:
	tools/install-deps

test-deps:
	tools/install-deps --test

clean:
	rm -rf $(BUILD)
