#!/usr/bin/env bash
# Makes the small movies that the movie tests read, into the folder given (created when
# missing). Each is 2 s at 25 frames per second, 160x120 pixels: the top-left quadrant is
# red, the rest blue, and the green level of frame N is 4*N, so a test can tell both how a
# frame is turned and which frame it is. Codecs and containers vary; one movie carries a
# quarter-turn display matrix (which ffmpeg
# shows turned counter-clockwise), one a pixel aspect of 2:1. Megamind.avi of opencv-doc is
# copied into an MPEG-4 container as a real movie with sound.
set -euo pipefail
out=${1:?usage: make-test-movies.sh <folder>}
mkdir -p "$out"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

src=(-f lavfi -i "nullsrc=s=160x120:r=25:d=2,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='4*N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'")

ff "${src[@]}" -c:v libx264 -preset veryfast -crf 12 -g 12 -bf 2 -pix_fmt yuv420p "$out/h264.mp4"
ff "${src[@]}" -c:v libx265 -preset veryfast -crf 12 -tag:v hvc1 -x265-params log-level=error -pix_fmt yuv420p "$out/hevc.mp4"
ff "${src[@]}" -c:v mpeg4 -q:v 2 -g 10 "$out/mpeg4.mov"
ff "${src[@]}" -c:v mjpeg -q:v 2 -pix_fmt yuvj420p "$out/mjpeg.mov"
# The rotation tag becomes a display matrix only when the stream is copied.
ff -i "$out/h264.mp4" -c copy -metadata:s:v:0 rotate=90 "$out/rotated.mov"
ff "${src[@]}" -vf setsar=2/1 -c:v libx264 -preset veryfast -crf 12 -pix_fmt yuv420p "$out/wide.mp4"
# 29.97 frames per second in a time scale of 600, as cameras write: frame N starts at
# round(N * 20.02) ticks, so frame times are no multiples of one frame length.
ff -f lavfi -i "nullsrc=s=160x120:r=30000/1001:d=2,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='4*N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'" \
  -c:v libx264 -preset veryfast -crf 12 -g 12 -bf 2 -pix_fmt yuv420p -video_track_timescale 600 "$out/ntsc600.mp4"

# 10 s with ffmpeg's own key frame spacing (250 frames: one key frame, at the start), the green
# level of frame N being N: the frames before a seek deep into it are decoded from that start.
# (Without scene cuts: the whole picture changing a little each frame would be taken for one.)
ff -f lavfi -i "nullsrc=s=160x120:r=25:d=10,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'" \
  -c:v libx264 -x264-params scenecut=0:log-level=error -pix_fmt yuv420p "$out/longgop.mp4"

# Frame sizes whose rows are no whole multiple of the colour converter's 16-pixel blocks
# (426x240 is the common 240p size): five frames each, with ffmpeg's own rendering of frame 2.
mkdir -p "$out/sizes"
for size in 426x240 360x264 718x576; do
  ff -f lavfi -i "nullsrc=s=$size:r=25:d=0.2,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='4*N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'" \
    -c:v libx264 -preset veryfast -crf 12 -pix_fmt yuv420p "$out/sizes/$size.mp4"
  ff -i "$out/sizes/$size.mp4" -vf "select=eq(n\,2)" -frames:v 1 -pix_fmt rgb24 "$out/sizes/$size.frame2.png"
done

# Variable rate with B-frames: 90 frames, further apart towards the end, in ticks of 1/600 s.
# The muxer's edit list (for the B-frames' delay) ends before the last two frames start.
ff -f lavfi -i "nullsrc=s=160x120:r=30:d=3,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='2*N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'" \
  -vf "setpts='(N+N*N/60)/30/TB'" -fps_mode vfr -c:v libx264 -preset veryfast -crf 12 -bf 2 -pix_fmt yuv420p \
  -video_track_timescale 600 "$out/vfr-edit.mp4"

# 120 frames at 30 a second whose edit list ends 9 ms before the last frame starts, as some
# muxers round it: FFmpeg marks that frame's packet as one to discard.
ff -f lavfi -i "nullsrc=s=160x120:r=30:d=4,format=rgb24,geq=r='255*lt(X,W/2)*lt(Y,H/2)':g='2*N':b='255*(1-lt(X,W/2)*lt(Y,H/2))'" \
  -c:v libx264 -preset veryfast -crf 12 -bf 2 -g 30 -pix_fmt yuv420p -video_track_timescale 600 "$out/cut-edit-whole.mp4"
"$(dirname "$0")/cut-edit-list.py" "$out/cut-edit-whole.mp4" "$out/cut-edit.mp4" 3.958
# The same cut where frame 117 starts, as an editor trims: the last three frames are left out.
"$(dirname "$0")/cut-edit-list.py" "$out/cut-edit-whole.mp4" "$out/cut-at-frame.mp4" 3.9

megamind=/usr/share/doc/opencv-doc/examples/data/Megamind.avi
if [ -f "$megamind" ]; then
  ff -i "$megamind" -c copy "$out/Megamind.mp4"
fi
# What ffmpeg itself shows, as the tests' reference: frames 0 and 25, turned and scaled to
# the display size as its player would.
for movie in "$out"/*.mp4 "$out"/*.mov; do
  base=${movie%.*}
  ff -i "$movie" -vf "scale=iw*sar:ih,select=eq(n\,0)" -frames:v 1 -pix_fmt rgb24 "$base.frame0.png"
  ff -i "$movie" -vf "scale=iw*sar:ih,select=eq(n\,25)" -frames:v 1 -pix_fmt rgb24 "$base.frame25.png"
done
touch "$out/.stamp"
