# The two set-up commands (run, test) and the developer ones (bench, fuzz, sanitize, soak).
BUILD    ?= build
JOBS     ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz sanitize soak clean

all: build

deps:
	scripts/install-deps

configure:
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	scripts/run-lumeno $(BUILD)

test: deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 900 \
	  || { cd $(CURDIR) && scripts/show-failed-tests $(BUILD); exit 1; }

bench: deps build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	scripts/run-benches $(BUILD)

# libFuzzer programs (and what they link), built by clang with ASan and UBSan in their own
# build folder: $(BUILD)-fuzz/fuzz/<program> CORPUS_FOLDER.
fuzz: deps
	@if [ ! -f $(BUILD)-fuzz/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DLUMENO_FUZZ=ON -DLUMENO_SANITIZE=ON -DLUMENO_WERROR=OFF; \
	fi
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzzers

# The seeded random-input soak: the program in a read-only sandbox driven by random input in its
# topmost window and by routes to each screen in turn (app/tests/journey/Soak.cpp). SOAK_SEED
# repeats a run (a fresh seed when empty), SOAK_MINUTES sets its length (5 when empty).
SOAK_SEED ?=
SOAK_MINUTES ?=
soak: deps build
	SOAK_SEED=$(SOAK_SEED) SOAK_MINUTES=$(SOAK_MINUTES) $(BUILD)/app/tests/journey/lumeno-soak

# The whole tree and its tests under ASan and UBSan.
sanitize: deps
	@if [ ! -f $(BUILD)-asan/build.ninja ]; then \
	  cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMENO_SANITIZE=ON; \
	fi
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 1800

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz $(BUILD)-asan $(BUILD)-asan-media
