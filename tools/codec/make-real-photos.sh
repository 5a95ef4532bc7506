#!/usr/bin/env bash
# Makes the codec benchmark's second corpus: twelve 12-megapixel photographs as cameras and
# photo programs write them, from the wallpapers of plasma-workspace-wallpapers. The six
# 5120 x 2880 ones are reduced to 4608 x 2592 (their own detail); six 2560 x 1600 and
# 3200 x 2000 ones are enlarged to 4384 x 2740 with a light grain, so that they carry the
# detail of a camera's picture rather than an enlargement's smoothness. Each is written once
# at quality 92, four of each kind: baseline 4:2:0, progressive 4:2:0 and baseline 4:4:4,
# half of the baseline ones with optimised Huffman tables, as photo programs write them.
#
# Usage: make-real-photos.sh <output folder>
set -euo pipefail
out=${1:?usage: make-real-photos.sh <output folder>}
src=/usr/share/wallpapers
for tool in convert cjpeg; do
  command -v "$tool" >/dev/null || { echo "make-real-photos: $tool is missing (imagemagick, libjpeg-turbo-progs)" >&2; exit 1; }
done
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name, source, kind (420, prog420, 444), cjpeg options beyond quality and sampling
photos=(
  "SafeLanding SafeLanding/contents/images/5120x2880.jpg 420 -optimize"
  "FlowDark Flow/contents/images_dark/5120x2880.jpg 420 -baseline"
  "Kite Kite/contents/images/2560x1600.jpg 420 -optimize"
  "EveningGlow EveningGlow/contents/images/2560x1600.jpg 420 -baseline"
  "Volna Volna/contents/images/5120x2880.jpg prog420 -progressive"
  "Honeywave Honeywave/contents/images/5120x2880.jpg prog420 -progressive"
  "Path Path/contents/images/2560x1600.jpg prog420 -progressive"
  "FallenLeaf FallenLeaf/contents/images/2560x1600.jpg prog420 -progressive"
  "Flow Flow/contents/images/5120x2880.jpg 444 -optimize"
  "Shell Shell/contents/images/5120x2880.jpg 444 -baseline"
  "PastelHills PastelHills/contents/images/3200x2000.jpg 444 -optimize"
  "OneStandsOut OneStandsOut/contents/images/2560x1600.jpg 444 -baseline"
)
for entry in "${photos[@]}"; do
  read -r name file kind options <<<"$entry"
  target="$out/${name}_${kind}.jpg"
  [ -f "$target" ] && continue
  [ -f "$src/$file" ] || { echo "make-real-photos: $src/$file is missing (plasma-workspace-wallpapers)" >&2; exit 1; }
  if [ "$(identify -format %w "$src/$file")" -ge 5120 ]; then
    convert -quiet "$src/$file" -filter Lanczos -resize 4608x2592\! -depth 8 "ppm:$tmp/src.ppm"
  else
    convert -quiet "$src/$file" -filter Lanczos -resize 4384x2740\! -attenuate 0.35 +noise Gaussian -depth 8 "ppm:$tmp/src.ppm"
  fi
  case $kind in
    444) sample=1x1 ;;
    *) sample=2x2 ;;
  esac
  # -baseline only names the default (no optimised tables) in the list above.
  [ "$options" = -baseline ] && options=
  # shellcheck disable=SC2086
  cjpeg -quality 92 -sample "$sample" $options "$tmp/src.ppm" > "$tmp/out.jpg"
  mv "$tmp/out.jpg" "$target"
done
ls "$out"
