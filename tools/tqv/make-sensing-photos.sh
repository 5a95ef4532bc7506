#!/usr/bin/env bash
# Makes the 12-megapixel photos of the face-sensing benchmark from real pictures that Debian
# packages ship: opencv-doc's messi5.jpg (one face), a 2 x 2 grid of it (four faces),
# leuvenA.jpg, and two portraits of two other men (230501201_1.jpg, 227943776_1.jpg), and five
# photographs among the desktop wallpapers of plasma-workspace-wallpapers (no faces), each
# scaled up to about 12 megapixels and written as JPEG (quality 92). Three people in all.
#
# Usage: make-sensing-photos.sh <output folder>
set -euo pipefail

out=${1:?usage: make-sensing-photos.sh <output folder>}
samples=/usr/share/doc/opencv-doc/examples/data
html=/usr/share/doc/opencv-doc/opencv4/html
wallpapers=/usr/share/wallpapers
mkdir -p "$out"

for tool in convert; do
  command -v "$tool" >/dev/null || { echo "make-sensing-photos: $tool (imagemagick) is missing" >&2; exit 1; }
done
for f in "$samples/messi5.jpg" "$samples/leuvenA.jpg" "$html/230501201_1.jpg" "$html/227943776_1.jpg"; do
  [ -r "$f" ] || { echo "make-sensing-photos: $f is missing (package opencv-doc)" >&2; exit 1; }
done

# 4400 x 2750 and 4000 x 3000 are both about 12 megapixels. Scaling up leaves the pictures
# smoother than a camera's, which would make them unusually cheap to decode; a light grain
# gives them the detail (and the 3 to 4 MB size) of a 12-megapixel camera JPEG.
grain=(-attenuate 0.35 +noise Gaussian)
convert -quiet "$samples/messi5.jpg" -filter Lanczos -resize 4400x2750\! "${grain[@]}" -quality 92 "$out/messi.jpg"
convert -quiet "$samples/messi5.jpg" "$samples/messi5.jpg" +append \( "$samples/messi5.jpg" "$samples/messi5.jpg" +append \) -append \
  -filter Lanczos -resize 4400x2750\! "${grain[@]}" -quality 92 "$out/messi-grid.jpg"
convert -quiet "$samples/leuvenA.jpg" -filter Lanczos -resize 4000x3000\! "${grain[@]}" -quality 92 "$out/leuven.jpg"
convert -quiet "$html/230501201_1.jpg" -filter Lanczos -resize 2917x4116\! "${grain[@]}" -quality 92 "$out/bearded.jpg"
convert -quiet "$html/227943776_1.jpg" -filter Lanczos -resize 3464x3464\! "${grain[@]}" -quality 92 "$out/smiling.jpg"

for theme in EveningGlow FallenLeaf ColorfulCups Path BytheWater; do
  src=$(ls -S "$wallpapers/$theme/contents/images/"*.jpg "$wallpapers/$theme/contents/images/"*.png 2>/dev/null | head -1 || true)
  if [ -z "$src" ]; then
    echo "make-sensing-photos: no wallpaper $theme (package plasma-workspace-wallpapers)" >&2
    exit 1
  fi
  convert -quiet "$src" -filter Lanczos -resize 4000x3000^ -gravity center -extent 4000x3000 "${grain[@]}" -quality 92 "$out/wallpaper-$theme.jpg"
done
echo "make-sensing-photos: $(ls "$out"/*.jpg | wc -l) photos in $out"
