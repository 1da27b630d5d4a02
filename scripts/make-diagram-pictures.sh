#!/bin/sh
# Makes the pictures of docs/diagrams.md again with the built program
# (build/bin/Korrin, or the program directory given as the first argument),
# in a private settings directory so the user's own settings stay untouched.
set -eu
cd "$(dirname "$0")/.."
bin="${1:-build/bin}"
private="$(mktemp -d)"
trap 'rm -rf "$private"' EXIT
XDG_CONFIG_HOME="$private/config" XDG_STATE_HOME="$private/state" XDG_DATA_HOME="$private/data" \
  "$bin/Korrin" ahu --supply-flow 150 --extract-flow 150 --unit "KORRIN 415 QV" \
  --fan-diagram "$PWD/docs/images/fan-diagram-korrin-415-qv.png" \
  --sound-diagram "$PWD/docs/images/sound-diagram-korrin-415-qv.png" >/dev/null
