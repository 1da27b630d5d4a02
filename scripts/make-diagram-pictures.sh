#!/bin/sh
# Makes the pictures of docs/diagrams.md again with the built program
# (build/bin/Korrin, or the program directory given as the first argument),
# in a private settings directory so the user's own settings stay untouched:
# a KORRIN 415 QV in l/s and English and in m³/h and German, and a KORRIN
# 420 QV in m³/h and German.
set -eu
cd "$(dirname "$0")/.."
bin="${1:-build/bin}"
private="$(mktemp -d)"
trap 'rm -rf "$private"' EXIT
images="$PWD/docs/images"
korrin() {
  XDG_CONFIG_HOME="$private/config" XDG_STATE_HOME="$private/state" \
    XDG_DATA_HOME="$private/data" "$bin/Korrin" "$@" >/dev/null
}
korrin ahu --flow-unit l/s --pressure-unit Pa --language 1512 \
  --supply-flow 150 --extract-flow 140 --supply-pressure 100 --unit "KORRIN 415 QV" \
  --fan-diagram "$images/fan-diagram-korrin-415-qv.png" \
  --sound-diagram "$images/sound-diagram-korrin-415-qv.png"
# The same KORRIN 415 QV in m³/h (150 l/s) and German.
korrin ahu --flow-unit m3/h --pressure-unit Pa --language 1503 \
  --supply-flow 540 --extract-flow 504 --supply-pressure 100 --unit "KORRIN 415 QV" \
  --fan-diagram "$images/fan-diagram-korrin-415-qv-de.png" \
  --sound-diagram "$images/sound-diagram-korrin-415-qv-de.png"
# 320 l/s supply and 280 l/s extract, the ceiling plate declined; the
# supply fan works against the outdoor and the supply duct.
korrin ahu --flow-unit m3/h --pressure-unit Pa --language 1503 \
  --supply-flow 1152 --extract-flow 1008 --outdoor-pressure 50 --supply-pressure 100 \
  --extract-pressure 80 --exhaust-pressure 40 --unit "KORRIN 420 QV" --ceiling-plate no \
  --fan-diagram "$images/fan-diagram-korrin-420-qv-de.png" \
  --sound-diagram "$images/sound-diagram-korrin-420-qv-de.png"
