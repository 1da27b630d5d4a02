#!/bin/sh
# Sets up the machine, builds Korrin and runs it on the bundled demo product
# database. Arguments are passed to the program (default: the 'info' job).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build -DKORRIN_TESTS=OFF
exec ./build/bin/Korrin "$@"
