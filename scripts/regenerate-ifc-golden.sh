#!/bin/sh
# Rewrites the golden IFC files of tests/output/ifc-golden from the golden
# export files of tests/bl/export-golden with the current build, after an
# intended change of the IFC file. Review the difference
# (git diff tests/output/ifc-golden) before committing it.
#   scripts/regenerate-ifc-golden.sh [BUILD_DIR]    (default: build)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target korrin_output_tests
cd "$build/bin"
KORRIN_REGENERATE_IFC_GOLDEN=1 ./korrin_output_tests --gtest_filter='IfcWriterTest.EveryKindMatchesItsGoldenFile'
