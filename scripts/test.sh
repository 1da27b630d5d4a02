#!/bin/sh
# Sets up the machine, then builds and passes every quality gate:
#   1. the test suite (with the 32-bit record layout check) in a normal build,
#      and the benchmarks once, briefly, so they are known to run;
#   2. the same test suite built with AddressSanitizer and
#      UndefinedBehaviorSanitizer;
#   3. the fuzz targets built with clang and run for a short smoke from their
#      seed corpora (fuzz/run-campaign.sh runs the long campaign).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh --tests

jobs=$(nproc 2>/dev/null || echo 2)

echo "== tests =="
./scripts/build.sh build -DKORRIN_TESTS=ON -DKORRIN_BENCH=ON
ctest --test-dir build --output-on-failure -j "$jobs"
./build/bin/korrin_bench --benchmark_min_time=0.01 >/dev/null

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
./scripts/build.sh build-sanitize -DKORRIN_TESTS=ON -DKORRIN_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzz smoke =="
# Only the fuzz targets and what they need: the program and its modules were
# built and tested above.
fuzz_targets=$(for source in fuzz/*_fuzz.cpp; do basename "$source" .cpp; done | tr '\n' ' ')
CC=clang CXX=clang++ KORRIN_BUILD_TARGETS="$fuzz_targets" ./scripts/build.sh build-fuzz \
  -DKORRIN_TESTS=OFF -DKORRIN_FUZZ=ON -DKORRIN_SANITIZE=ON
for target in build-fuzz/bin/*_fuzz; do
  name=$(basename "$target")
  corpus="fuzz/corpus/${name%%_*}"
  work=$(mktemp -d)
  if [ -d "$corpus" ]; then cp "$corpus"/* "$work"/ 2>/dev/null || true; fi
  "$target" -runs=3000 -max_len=65536 -close_fd_mask=3 "$work"
  rm -rf "$work"
done
echo "== all quality gates passed =="
