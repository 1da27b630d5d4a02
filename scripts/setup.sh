#!/bin/sh
# Installs every Debian package the build, the tests, the benchmarks and the
# fuzzers need. Safe to run again: packages already present are skipped.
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
libtinyxml-dev
libcurl4-openssl-dev
libcairo2-dev
poppler-utils
fonts-dejavu-core
nlohmann-json3-dev
libcpp-httplib-dev
chromium
chromium-driver
ca-certificates
openssl
python3
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "setup: installing:$missing"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
else
    echo "setup: all packages present"
fi
