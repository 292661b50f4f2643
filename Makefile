# Entry points: `make run`, `make test`, `make bench`.
# Each installs what is missing (scripts/deps.sh), configures and builds.

JOBS      ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
CC        := clang
CXX       := clang++
GEN       := -G Ninja -DCMAKE_C_COMPILER=$(CC) -DCMAKE_CXX_COMPILER=$(CXX)
RELEASE   := build/release
TESTBUILD := build/test
BENCHBUILD:= build/bench
ARGS      ?=

.PHONY: deps run test bench release clean

deps:
	@./scripts/deps.sh

$(RELEASE)/build.ninja: | deps
	cmake -S . -B $(RELEASE) $(GEN) -DCMAKE_BUILD_TYPE=Release -DMARROWEN_TESTS=OFF

release: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target marrowen

run: release
	./$(RELEASE)/src/marrowen $(ARGS)

$(TESTBUILD)/build.ninja: | deps
	cmake -S . -B $(TESTBUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DMARROWEN_SANITIZE=ON -DMARROWEN_FUZZ=ON

test: deps $(TESTBUILD)/build.ninja
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

$(BENCHBUILD)/build.ninja: | deps
	cmake -S . -B $(BENCHBUILD) $(GEN) -DCMAKE_BUILD_TYPE=Release -DMARROWEN_TESTS=OFF -DMARROWEN_BENCH=ON

bench: deps $(BENCHBUILD)/build.ninja
	@./scripts/deps.sh bench
	cmake --build $(BENCHBUILD) -j $(JOBS)
	./scripts/bench.sh $(BENCHBUILD)

clean:
	rm -rf build
