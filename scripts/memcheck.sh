#!/bin/sh
# Runs every test program of the normal build under valgrind's memcheck with
# its default options and reports, per program, whether memcheck found an
# error (invalid reads or writes, uses of uninitialised values, mismatched
# frees). Leaks are left to the sanitizer build, which checks them in CI.
#
#   scripts/memcheck.sh [BUILD DIRECTORY]     (default build)
#
# Not part of scripts/test.sh: under memcheck the suite runs many times
# slower. ctest runs two memcheck cases (Memcheck.*) in every normal build.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
./scripts/build.sh "$build" -DKORRIN_TESTS=ON
failed=0
for program in "$build"/bin/korrin_*_tests; do
  name=$(basename "$program")
  log=$build/memcheck-$name.log
  if (cd "$build/bin" && valgrind -q --error-exitcode=99 "./$name" >"../memcheck-$name.out" 2>"../memcheck-$name.log"); then
    echo "$name: clean"
  else
    echo "$name: FAILED (see $log and ${log%.log}.out)"
    failed=1
  fi
done
exit $failed
