BUILD ?= build
JOBS  ?= $(shell nproc)
DEMO  ?= $(BUILD)/demo

.PHONY: deps build run test clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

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

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

clean:
	rm -rf $(BUILD)
