# The two commands users need:
#   make run    install what is missing, build, and start the viewer from this folder
#   make test   install what is missing (test tools too), build, run every test and check
# and to install the viewer with its menu entry, icon, manual page and demo pictures:
#   make install [PREFIX=/usr/local]   (the same as cmake --install BUILD --prefix PREFIX)
#   make deb                           the Debian package BUILD/package/zelvane_VERSION_ARCH.deb
# The test build treats compiler warnings as errors; `make run` only shows them.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run test install deb build deps test-deps unit e2e package-test package-run check-format \
        check-tidy bench test-asan asan-build asan-unit test-tsan fuzz clean

run: deps
	cmake -S . -B $(BUILD) -DZELVANE_TESTS=OFF -DZELVANE_WERROR=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target zelvane
	./$(BUILD)/zelvane

# The layout first (it needs no build). Then two builds, each file compiled once: the ordinary
# one of the viewer, the end-to-end tests and the benchmarks, and the unit tests built with the
# sanitizers only (test-asan). The package is made from the ordinary build. Then clang-tidy goes
# over the tree, niced, beside the unit tests under the sanitizers, the end-to-end tests and the
# package's test, which run one after the other as before: it takes the time they leave, as
# when they wait for a window. Its report is shown when it ends, and either failing fails.
test: test-deps
	$(MAKE) --no-print-directory check-format
	cmake -S . -B $(BUILD) -DZELVANE_TESTS=ON -DZELVANE_WERROR=ON -DZELVANE_UNIT_TESTS_IN_ALL=OFF \
	  >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target all unit_tests_autogen
	$(MAKE) --no-print-directory asan-build deb
	@echo "check-tidy: started beside the tests, its report follows them"; \
	nice -n 19 tools/check-tidy $(BUILD) $(JOBS) >$(BUILD)/check-tidy.log 2>&1 & tidy=$$!; \
	$(MAKE) --no-print-directory asan-unit e2e package-run; tests=$$?; \
	wait $$tidy; tidy=$$?; cat $(BUILD)/check-tidy.log; \
	[ $$tests -eq 0 ] && [ $$tidy -eq 0 ]

install: deps
	cmake -S . -B $(BUILD) -DZELVANE_TESTS=OFF -DZELVANE_WERROR=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target zelvane
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package holds what `make install` installs, under /usr; CPack makes it from the build
# folder's program, with the dependencies dpkg-shlibdeps finds. A fresh build folder is set up for
# the program alone, one that exists is used as it is (the test build's program is packaged).
deb: deps
	cmake -S . -B $(BUILD) $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DZELVANE_TESTS=OFF) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target zelvane
	cd $(BUILD) && cpack

# Every unit test runs in its own process, as many at once as there are cores (without the
# sanitizers: make test runs them in the sanitizer build, test-asan).
unit:
	cmake --build $(BUILD) -j $(JOBS) --target unit_tests
	ctest --test-dir $(BUILD) -L unit -j $(JOBS) --output-on-failure

e2e:
	tests/e2e/run $(BUILD)

# lintian on the package, then the package installed with apt, started, and removed again.
package-test: deb
	$(MAKE) --no-print-directory package-run

package-run:
	tests/package/run $(BUILD)

# The layout of every C and C++ file against .clang-format (a dry run: nothing is changed).
check-format:
	tools/check-format

# clang-tidy's checks and names of .clang-tidy over our translation units; needs a built $(BUILD).
check-tidy:
	tools/check-tidy $(BUILD) $(JOBS)

deps:
	tools/install-deps

test-deps:
	tools/install-deps --test

clean:
	rm -rf $(BUILD)

# The unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer in their own folder:
# a memory error, a leak or undefined behaviour fails the test it happens in. Unoptimised, with
# line tables only: g++ takes three times as long over instrumented code at -O2 -g, and the
# sanitizers find the same faults and name the line of each. Warnings are errors here too, as
# the unit tests are compiled in this build alone.
ASAN_BUILD ?= build-asan
ASAN_CXX_FLAGS ?= -O0 -g1 -DNDEBUG
test-asan: test-deps
	$(MAKE) --no-print-directory asan-build asan-unit

asan-build:
	cmake -S . -B $(ASAN_BUILD) -DZELVANE_TESTS=ON -DZELVANE_WERROR=ON -DZELVANE_SANITIZE=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(ASAN_CXX_FLAGS)" >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests

asan-unit:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/leaks.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) -L unit -j $(JOBS) --output-on-failure

# The unit tests built with ThreadSanitizer in their own folder: a data race between the
# viewer's threads (the preparation ahead, the rows made ahead, the image library's workers and
# the thread that shows) fails the test it happens in. The libraries are not built with it: their
# own accesses are not watched (ignore_noninstrumented_modules), and the suppressions name the
# races their unseen locks leave in view, each with its reason.
TSAN_BUILD ?= build-tsan
test-tsan: test-deps
	cmake -S . -B $(TSAN_BUILD) -DZELVANE_TESTS=ON -DZELVANE_TSAN=ON >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target unit_tests
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/sanitizers/threads.supp halt_on_error=1 ignore_noninstrumented_modules=1" \
	  ctest --test-dir $(TSAN_BUILD) -L unit -j $(JOBS) --output-on-failure

# Benchmarks, built optimised in their own folder: the stream on a folder of real photographs,
# the preparation of each picture, and the listing of a large folder.
BENCH_BUILD ?= build-bench
bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DZELVANE_TESTS=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target stream_bench prepare_bench list_bench
	bench/make-photo-folder $(BENCH_BUILD)/photos
	QT_QPA_PLATFORM=offscreen bench/run-stream 20 $(BENCH_BUILD)/photos $(BENCH_BUILD)
	PHOTO_FOLDER=$(BENCH_BUILD)/photos QT_QPA_PLATFORM=offscreen ./$(BENCH_BUILD)/prepare_bench
	./$(BENCH_BUILD)/list_bench

# The libFuzzer targets (settings files, natural order, save-name rule), built with clang in their
# own folder and run for FUZZ_SECONDS each; not part of `make test`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	tools/install-deps --fuzz
	fuzz/run $(FUZZ_SECONDS) $(FUZZ_BUILD)
