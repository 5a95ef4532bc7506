#!/usr/bin/env bash
# Makes the small JPEG, EXIF and TIFF files the codec tests read, from one real
# photograph of plasma-workspace-wallpapers, with Debian's own tools (libjpeg-turbo-progs,
# libimage-exiftool-perl, libtiff-tools, ffmpeg). The results are committed under
# codec/tests/data; run this again only to change them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../codec/tests/data}
mkdir -p "$out"
photo=/usr/share/wallpapers/Autumn/contents/images/1280x1024.jpg
[ -f "$photo" ] || photo=$(find /usr/share/wallpapers -name '*.jpg' | sort | head -1)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

ff() { ffmpeg -loglevel error -y "$@"; }
ff -i "$photo" -vf scale=100:75 -pix_fmt rgb24 "$tmp/src.ppm"
ff -i "$photo" -vf scale=17:9 -pix_fmt rgb24 "$tmp/odd.ppm"
ff -i "$photo" -vf scale=160:120 -pix_fmt rgb24 "$tmp/thumb.ppm"
cp "$tmp/src.ppm" "$out/src100x75.ppm"

# JPEG streams: every sampling, grey, restart intervals, progressive, RGB-coded, odd size.
cjpeg -quality 90 -sample 1x1 "$tmp/src.ppm" > "$out/q90_444.jpg"
cjpeg -quality 90 -sample 2x1 "$tmp/src.ppm" > "$out/q90_422.jpg"
cjpeg -quality 90 -sample 2x2 "$tmp/src.ppm" > "$out/q90_420.jpg"
cjpeg -quality 90 -sample 1x2 "$tmp/src.ppm" > "$out/q90_440.jpg"
cjpeg -quality 85 -grayscale "$tmp/src.ppm" > "$out/grey.jpg"
cjpeg -quality 90 -sample 2x2 -restart 1 "$tmp/src.ppm" > "$out/restart_rows.jpg"
cjpeg -quality 90 -sample 1x1 -restart 5B "$tmp/src.ppm" > "$out/restart_5.jpg"
cjpeg -quality 90 -sample 2x2 -progressive "$tmp/src.ppm" > "$out/prog_420.jpg"
cjpeg -quality 90 -sample 1x1 -progressive "$tmp/src.ppm" > "$out/prog_444.jpg"
cjpeg -quality 90 -sample 2x2 -progressive -restart 2 "$tmp/src.ppm" > "$out/prog_restart.jpg"
cjpeg -quality 90 -sample 2x2 "$tmp/src.ppm" | jpegtran -scans "$here/split-bands.scans" > "$out/prog_split.jpg"
cjpeg -quality 90 -sample 1x1 -rgb "$tmp/src.ppm" > "$out/rgb.jpg"
cjpeg -quality 90 -sample 2x2 "$tmp/odd.ppm" > "$out/odd17x9_420.jpg"
cjpeg -quality 75 -sample 2x2 "$tmp/thumb.ppm" > "$tmp/thumb.jpg"

# EXIF JPEGs: orientation, dates, colour space, GPS, an IFD1 thumbnail.
cp "$out/q90_420.jpg" "$out/exif_full.jpg"
exiftool -q -overwrite_original -Orientation=6 -n -DateTimeOriginal="2021:07:14 09:30:12" \
  -ModifyDate="2021:07:15 10:00:00" -ExifVersion=0230 -ColorSpace=1 -Make=Lumeno -Model="Test Camera" \
  -FNumber=2.8 -ExposureTime=0.004 -ISO=200 -Flash=16 \
  -GPSLatitude=48.8583 -GPSLatitudeRef=N -GPSLongitude=2.2945 -GPSLongitudeRef=E \
  -InteropIndex=R98 "-ThumbnailImage<=$tmp/thumb.jpg" "$out/exif_full.jpg"
cp "$out/q90_422.jpg" "$out/exif_uncalibrated.jpg"
exiftool -q -overwrite_original -ColorSpace=65535 -n -ExifVersion=0221 "$out/exif_uncalibrated.jpg"
cp "$out/q90_444.jpg" "$out/exif_bigendian.jpg"
exiftool -q -overwrite_original -ExifByteOrder=MM -Orientation=3 -n -DateTimeOriginal="2020:01:02 03:04:05" \
  "$out/exif_bigendian.jpg"

# TIFFs: uncompressed in both byte orders, PackBits, JPEG strips, palette, grey,
# min-is-white, 16-bit, YCbCr 2x2, and an EXIF TIFF.
ff -i "$tmp/src.ppm" -pix_fmt rgb24 -compression_algo raw "$tmp/rgb.tif"
tiffcp -c none -r 16 "$tmp/rgb.tif" "$out/rgb_ii.tif"
tiffcp -B -c none -r 16 "$tmp/rgb.tif" "$out/rgb_mm.tif"
tiffcp -c packbits "$tmp/rgb.tif" "$out/rgb_packbits.tif"
tiffcp -c jpeg:90 -r 16 "$tmp/rgb.tif" "$out/rgb_jpeg_strips.tif"
ff -i "$tmp/src.ppm" -pix_fmt pal8 -compression_algo raw "$out/palette.tif"
ff -i "$tmp/src.ppm" -pix_fmt gray -compression_algo raw "$out/grey.tif"
cp "$out/grey.tif" "$out/grey_minwhite.tif"
tiffset -s 262 0 "$out/grey_minwhite.tif"
ff -i "$tmp/src.ppm" -pix_fmt rgb48le -compression_algo raw "$tmp/rgb16.tif"
tiffcp -c none "$tmp/rgb16.tif" "$out/rgb16.tif"
"$here/make-ycbcr-tiff.py" "$tmp/src.ppm" "$out/ycbcr22.tif"
cp "$out/rgb_ii.tif" "$out/exif.tif"
exiftool -q -overwrite_original -Orientation=8 -n -DateTimeOriginal="2019:05:06 07:08:09" -ColorSpace=1 "$out/exif.tif"

# A PNG, which the container reader must refuse.
ff -i "$tmp/odd.ppm" "$out/not_a_jpeg.png"
ls -l "$out"
