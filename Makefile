BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 5
JOBS  ?= $(shell nproc)
DEMO  ?= $(BUILD)/demo

.PHONY: deps build run test test-asan fuzz clean

deps:
	@scripts/install-deps

# The test programs link the whole program each: their debug sections would take tens of GB,
# so the plain build drops them at link time (the sanitizer build keeps its line tables).
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXE_LINKER_FLAGS=-Wl,--strip-debug

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program on the demo data folder (made once by the data-folder tool); the
# program finds its ini in the configuration folder, which points at the demo folder. Only the
# program and its tools are built here; `make test` builds the tests.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tarsendo strumenti
	@if [ ! -f $(DEMO)/tarsendo.ini ]; then $(BUILD)/tools/creacartella/tarsendo-creacartella --demo $(DEMO); fi
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: the program needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)"; exit 1; fi
	XDG_CONFIG_HOME=$(abspath $(DEMO)) $(BUILD)/tarsendo

# The suite runs under the advisors' Italian locale here and under C.UTF-8 in test-asan, so no
# figure may depend on the process locale.
test: build
	cd $(BUILD) && LANG=it_IT.UTF-8 LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

# The whole build and suite again under AddressSanitizer and UBSan, in a folder of its own,
# unoptimised so that every inline function keeps its own body (two types of one name then
# show). A report of either, a leak included, fails the test that shows it. Static
# registrations are checked for their order of initialisation too.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARSENDO_SANITIZERS=ON

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && LANG=C.UTF-8 LC_ALL=C.UTF-8 $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# The readers of outside text under libFuzzer (clang, with AddressSanitizer and UBSan), each
# for FUZZ_SECONDS seconds: `make fuzz FUZZ_SECONDS=600` for a long run.
$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSENDO_FUZZ=ON -DBUILD_TESTING=OFF

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
