#!/bin/sh
# Rewrites the golden export files of tests/bl/export-golden from the
# current build, after an intended change of the export format. Review the
# difference (git diff tests/bl/export-golden) before committing it.
#   scripts/regenerate-export-golden.sh [BUILD_DIR]    (default: build)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target korrin_bl_tests Korrin
cd "$build/bin"
KORRIN_REGENERATE_EXPORT_GOLDEN=1 ./korrin_bl_tests --gtest_filter='ExportFileTest.*:RoomSideExportFileTest.*'
