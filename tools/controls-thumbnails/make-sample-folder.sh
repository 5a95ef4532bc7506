#!/bin/sh
# A folder of real files for the thumbnail grid: JPEG (one turned by its EXIF orientation),
# PNG, TIFF, GIF, a PDF, an MP4 movie, a broken JPEG and a hidden file.
# Usage: make-sample-folder.sh <lumeno-thumbnail-samples> <folder>
set -eu
maker=$1
folder=$2
"$maker" --folder "$folder"
# Orientation 6: the camera was turned; the thumbnail comes out upright.
exiftool -q -overwrite_original -n -Orientation=6 "$folder/photo_2.jpg"
ffmpeg -loglevel error -y -i "$folder/photo_3.jpg" -vf scale=640:-1 "$folder/animation.gif"
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x360:rate=25 -t 2 -pix_fmt yuv420p -c:v libx264 "$folder/clip.mp4" 2>/dev/null \
  || ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x360:rate=25 -t 2 -c:v mpeg4 "$folder/clip.mp4"
