#!/bin/sh
# Installs every Debian package the build, the tests, the benchmarks and the
# fuzzers need, Node and the pinned npm package the dialog pages draw with;
# with --tests also the pinned npm packages that only the tests read with.
# Safe to run again: what is present is skipped.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
pkg-config
g++
g++-multilib
clang
libclang-rt-14-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
libsqlite3-dev
sqlite3
libtinyxml-dev
libcurl4-openssl-dev
libcairo2-dev
libfreetype-dev
libpng-dev
poppler-utils
fonts-dejavu-core
nlohmann-json3-dev
libcpp-httplib-dev
chromium
chromium-driver
ca-certificates
openssl
python3
time
"

# Installs the Debian packages named in its arguments.
apt_install() {
    echo "setup: installing:$*"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "$@"
}

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    # shellcheck disable=SC2086
    apt_install $missing
else
    echo "setup: all packages present"
fi

# Node and npm: the build copies the dialog pages' 3D renderer (three.js)
# from an npm install beside the pages' sources, and the tests read the
# program's IFC and glTF files with npm packages. A node or npm already on
# the machine is kept (another distribution's nodejs package carries npm
# itself, and Debian's npm package would conflict with it).
node_missing=""
command -v node >/dev/null 2>&1 || node_missing="$node_missing nodejs"
command -v npm >/dev/null 2>&1 || node_missing="$node_missing npm"
if [ -n "$node_missing" ]; then
    # shellcheck disable=SC2086
    apt_install $node_missing
fi

# Installs the npm packages at the versions the lockfile of directory $1
# pins ($2 names them), now, so that neither the build nor the tests nor the
# program ever reach a registry. A copy of the lockfile beside the installed
# packages says what they were installed from: while it matches, nothing is
# fetched again.
npm_install() {
    stamp="$1/node_modules/.installed-from-package-lock.json"
    if cmp -s "$1/package-lock.json" "$stamp"; then
        echo "setup: $2 is installed"
    else
        echo "setup: installing $2 (npm ci in $1)"
        (cd "$1" && npm ci --no-audit --no-fund --loglevel=error)
        cp "$1/package-lock.json" "$stamp"
    fi
}

top="$(dirname "$0")/.."
npm_install "$top/platform/MainUIWin/viewer" "the pages' 3D renderer"

# What only the tests need: "setup.sh --tests".
if [ "${1:-}" != "--tests" ]; then
    exit 0
fi

# web-ifc (tests/output/webifc_check.js) and the glTF validator
# (tests/output/gltf_check.js).
npm_install "$top/tests/output" "the IFC reader and the glTF validator"
