#!/bin/sh
# Small progressive JPEGs for the eighth-stream fuzz program: samplings, grey and restart
# intervals. Needs cjpeg (libjpeg-turbo-progs).
set -e
out=${1:-$(dirname "$0")/eighth-seeds}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/in.ppm" <<'PY'
import sys
w, h = 67, 45
rows = bytearray()
for y in range(h):
    for x in range(w):
        rows += bytes(((x * 7) % 256, (y * 11) % 256, ((x * y) * 3) % 256))
open(sys.argv[1], 'wb').write(b'P6\n%d %d\n255\n' % (w, h) + rows)
PY
cjpeg -quality 85 -progressive -sample 2x2 "$tmp/in.ppm" > "$out/420.jpg"
cjpeg -quality 85 -progressive -sample 1x1 -restart 1 "$tmp/in.ppm" > "$out/444-restarts.jpg"
cjpeg -quality 85 -progressive -grayscale "$tmp/in.ppm" > "$out/grey.jpg"
cjpeg -quality 85 -progressive -sample 2x1 -optimize "$tmp/in.ppm" > "$out/422.jpg"
