#!/bin/sh
# Makes the screenshots of the browser front-end's pages in docs/images
# (ui-*.png: the pages, their 3D views ui-3d-*.png after a drag, and the
# air terminal device page in a browser without WebGL) by running the
# browser tests against a fresh build. The
# program runs from a copy in /tmp/korrin/bin, so that the pictures show
# that neutral program directory rather than this checkout's.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh build -DKORRIN_TESTS=ON
rm -rf /tmp/korrin
mkdir -p /tmp/korrin
cp -a build/bin /tmp/korrin/bin
python3 tests/web/browser_test.py /tmp/korrin/bin/Korrin build/tools/korrin-qpdc \
    --screenshots docs/images
rm -rf /tmp/korrin
