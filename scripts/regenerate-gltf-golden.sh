#!/bin/sh
# Rewrites the golden glTF files of tests/output/gltf-golden from the golden
# export files of tests/bl/export-golden with the current build, after an
# intended change of the glTF file. Review the difference (the validator:
# ctest -R Gltf.Validator) before committing it.
#   scripts/regenerate-gltf-golden.sh [BUILD_DIR]    (default: build)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
mkdir -p tests/output/gltf-golden
cmake --build "$build" --target korrin_output_tests
cd "$build/bin"
KORRIN_REGENERATE_GLTF_GOLDEN=1 ./korrin_output_tests --gtest_filter='GltfWriterTest.EveryKindMatchesItsGoldenFileAndItsExport'
