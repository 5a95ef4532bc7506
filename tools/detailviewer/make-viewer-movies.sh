#!/usr/bin/env bash
# Makes the movies that the player and viewer tests read beside the pattern movies of
# tools/common-image, into the folder given (created when missing):
#   sound.mp4       2 s of the pattern picture with a 440 Hz tone
#   soundonly.mp4   2 s of the tone, no picture track
#   protected.mp4   the pattern movie with common encryption (AES-CTR) of its samples
#   playlist.mov    an HLS play list naming the pattern movie, under a movie's name
#   long.mp4        3725 s (1:02:05) of a still picture at 1 frame per second
set -euo pipefail
out=${1:?usage: make-viewer-movies.sh <folder>}
mkdir -p "$out"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

pattern=(-f lavfi -i "nullsrc=s=160x120:r=25:d=2,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='4*N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'")
tone=(-f lavfi -i "sine=frequency=440:duration=2")

ff "${pattern[@]}" "${tone[@]}" -c:v libx264 -preset veryfast -crf 12 -g 12 -pix_fmt yuv420p -c:a aac -shortest "$out/sound.mp4"
ff "${tone[@]}" -c:a aac "$out/soundonly.mp4"
ff "${pattern[@]}" -c:v libx264 -preset veryfast -crf 12 -g 12 -pix_fmt yuv420p \
   -encryption_scheme cenc-aes-ctr -encryption_key 76a6c65c5ea762046bd749a2e632ccbb \
   -encryption_kid a7e61c373e219033c21091fa607bf3b8 "$out/protected.mp4"
ff "${pattern[@]}" -c:v libx264 -preset veryfast -crf 12 -g 12 -pix_fmt yuv420p "$out/plain.mp4"
printf '#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nplain.mp4\n#EXT-X-ENDLIST\n' > "$out/playlist.mov"
ff -f lavfi -i "color=c=gray:s=64x48:r=1:d=3725" -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p "$out/long.mp4"
touch "$out/.stamp"
