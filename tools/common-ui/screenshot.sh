#!/usr/bin/env bash
# Screenshot of the shared alert or progress window under a virtual display:
#   screenshot.sh <lumeno-ui-demo> <alert|progress> <out.png> [alone]
set -euo pipefail
demo=$1 mode=$2 out=$3 alone=${4:-}
export LUMENO_APP_DIR=${LUMENO_APP_DIR:-$(cd "$(dirname "$demo")/../../LumenoApp" && pwd)}
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  QT_QPA_PLATFORM=xcb "$0" "$1" 6 $3 &
  pid=$!
  sleep 3
  xwd -root -silent | convert xwd:- "$2"
  wait $pid' "$demo" "$mode" "$out" "$alone"
