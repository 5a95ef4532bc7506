#!/usr/bin/env bash
# End-to-end run of modes 1 and 4 (and 128) on frames of real movies and an ffmpeg clip.
#   run-real-movie.sh DQZRUN OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
run=$1 out=$2
mkdir -p "$out"
data=/usr/share/doc/opencv-doc/examples/data
"$here/decode-frames.sh" "$data/vtest.avi" 100 5 "$out/vtest.rgba"
"$run" 1 2 "$out/vtest.rgba" "$out/vtest-mode1.png"
"$run" 4 2 "$out/vtest.rgba" "$out/vtest-mode4.png"
"$run" 128 2 "$out/vtest.rgba" "$out/unused.png"
"$here/decode-frames.sh" "$data/Megamind.avi" 30 3 "$out/megamind.rgba"
"$run" 1 1 "$out/megamind.rgba" "$out/megamind-mode1.png"
"$run" 4 1 "$out/megamind.rgba" "$out/megamind-mode4.png"
"$here/decode-frames.sh" --clip 640x480 5 "$out/clip.rgba"
"$run" 1 2 "$out/clip.rgba" "$out/clip-mode1.png"
"$run" 4 2 "$out/clip.rgba" "$out/clip-mode4.png"
