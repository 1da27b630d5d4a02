#!/bin/sh
# Draws the model previews of docs/previews with the program of a build
# (default: build): one product of each kind, made by 'Korrin model'. The
# air handling unit and the air terminal devices come from the demo
# database; the connection part and the distribution box from
# docs/previews/room-side-products.json compiled with the demo models. The
# ceiling products are turned over (x180) to show their faces.
#   make-previews.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private settings store and log, so the user's own are never touched.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"

"$build/tools/korrin-qpdc" -o "$work/room-side.qpd" data/products/000-header.json \
  data/products/qmd-*.json docs/previews/room-side-products.json

korrin="$build/bin/Korrin"
out=docs/previews
"$korrin" model --class AFA --product "KORRIN 415 QV R" \
  -o "$work/ahu.obj" --preview "$out/air-handling-unit.png"
room() {
  name="$1"
  shift
  "$korrin" model --database-file "$work/room-side.qpd" "$@" -o "$work/$name.obj" \
    --preview "$out/$name.png"
}
for device in "ASD LUMA-D air-terminal-device" "AED LUMAi-D extract-air-valve"; do
  set -- $device
  "$korrin" model --class "$1" --product "$2" --transform x180 -o "$work/$3.obj" \
    --preview "$out/$3.png"
done
room connection-part --class AXW --product RDA75125 --transform x180
room distribution-box --class AXW --product "RDK 18075/15"
