#!/usr/bin/env bash
# Decodes frames of a movie into raw 8-bit R, G, B, A for the correction library's tools.
#
#   decode-frames.sh MOVIE FIRST COUNT OUT.rgba        frames FIRST .. FIRST+COUNT-1 of MOVIE
#   decode-frames.sh --clip WxH COUNT OUT.rgba         a moving test pattern made by ffmpeg
#
# Writes OUT.rgba (frames back to back) and OUT.rgba.size ("width height count").
set -euo pipefail

if [ "${1:-}" = "--clip" ]; then
  size=$2 count=$3 out=$4
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=size=${size}:rate=25" \
    -frames:v "$count" -f rawvideo -pix_fmt rgba "$out"
  w=${size%x*} h=${size#*x}
else
  movie=$1 first=$2 count=$3 out=$4
  [ -r "$movie" ] || { echo "decode-frames: cannot read $movie" >&2; exit 1; }
  ffmpeg -nostdin -loglevel error -y -i "$movie" \
    -vf "select=gte(n\,${first})" -vsync passthrough -frames:v "$count" \
    -f rawvideo -pix_fmt rgba "$out"
  read -r w h < <(ffprobe -v error -select_streams v:0 -show_entries stream=width,height \
    -of csv=p=0 "$movie" | tr ',' ' ')
fi
bytes=$(stat -c %s "$out")
frames=$((bytes / (w * h * 4)))
[ "$frames" -ge 1 ] || { echo "decode-frames: no frame decoded" >&2; exit 1; }
echo "$w $h $frames" > "$out.size"
