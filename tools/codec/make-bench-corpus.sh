#!/usr/bin/env bash
# Makes the codec benchmark's corpus: photographs of plasma-workspace-wallpapers (4 to 15
# megapixels), re-encoded by libjpeg-turbo's tools at quality 90 with 4:4:4, 4:2:2 and
# 4:2:0 sampling and as progressive 4:2:0.
set -euo pipefail
out=${1:?usage: make-bench-corpus.sh <folder>}
mkdir -p "$out"
src=/usr/share/wallpapers
photos=(
  "$src/Autumn/contents/images/2560x1600.jpg"
  "$src/Kite/contents/images/2560x1600.jpg"
  "$src/Flow/contents/images/5120x2880.jpg"
  "$src/Volna/contents/images/5120x2880.jpg"
)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for p in "${photos[@]}"; do
  [ -f "$p" ] || continue
  name=$(basename "$(dirname "$(dirname "$(dirname "$p")")")")_$(basename "$p" .jpg)
  [ -f "$out/${name}_prog420.jpg" ] && continue
  djpeg -ppm "$p" > "$tmp/src.ppm"
  cjpeg -quality 90 -sample 1x1 "$tmp/src.ppm" > "$out/${name}_444.jpg"
  cjpeg -quality 90 -sample 2x1 "$tmp/src.ppm" > "$out/${name}_422.jpg"
  cjpeg -quality 90 -sample 2x2 "$tmp/src.ppm" > "$out/${name}_420.jpg"
  cjpeg -quality 90 -sample 2x2 -progressive "$tmp/src.ppm" > "$out/${name}_prog420.jpg"
done
ls "$out"
