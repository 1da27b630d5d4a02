#!/bin/sh
# Configures and builds one build directory: build.sh DIR [CMAKE OPTIONS...]
set -eu
cd "$(dirname "$0")/.."
dir="$1"
shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
# KORRIN_BUILD_TARGETS, when set, names the only targets to build (and what
# they need), separated by spaces.
# shellcheck disable=SC2086
cmake --build "$dir" ${KORRIN_BUILD_TARGETS:+--target $KORRIN_BUILD_TARGETS}
