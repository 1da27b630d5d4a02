#!/bin/sh
# Makes the screenshots of the browser front-end's pages in docs/images
# (ui-*.png) by running the browser tests against a fresh build.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh build -DKORRIN_TESTS=ON
python3 tests/web/browser_test.py build/bin/Korrin --screenshots docs/images
