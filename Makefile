# Entry points for people and CI. Each target bootstraps what it needs first.
JOBS ?= $(shell nproc)
BUILD_TEST ?= build/test
BUILD_RELEASE ?= build/release

.PHONY: run test bench bench-peers bootstrap release install-check clean fuzz

bootstrap:
	./scripts/bootstrap.sh

$(BUILD_RELEASE)/CMakeCache.txt: | bootstrap
	cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DLAVIX_BUILD_TESTS=OFF -DLAVIX_BUILD_BENCH=ON

release: bootstrap $(BUILD_RELEASE)/CMakeCache.txt
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

# The tool's main job.
run: release
	./scripts/demo.sh $(BUILD_RELEASE)/tools/lavix

# Sanitized build, every test.
test: bootstrap
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DLAVIX_SANITIZE=ON -DLAVIX_BUILD_TESTS=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)
	./scripts/install-check.sh

bench: release
	for b in $(BUILD_RELEASE)/bench/bench_*; do $$b; done

# Diagram parsing side by side with the Mermaid library and PlantUML, which
# only this target installs.
bench-peers: release
	./bench/peers/setup.sh
	./bench/diagram_peers.sh $(BUILD_RELEASE)

# libFuzzer targets, built with clang in their own tree, each run for a bounded time.
FUZZ_SECONDS ?= 60
BUILD_FUZZ ?= build/fuzz
fuzz: bootstrap
	FUZZ_JOBS=$(JOBS) ./fuzz/run.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

clean:
	rm -rf build
