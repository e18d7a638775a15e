#!/usr/bin/env bash
# Makes an MP4 film of the numbered PNG frames that Observe > Record Frames
# or `quorvel --record DIR` wrote into DIR.
#   frames-to-video.sh DIR [OUTPUT.mp4] [FRAMES-PER-SECOND]
# The film goes to DIR/quorvel.mp4 unless named; 25 frames a second unless given.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 3 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  echo "usage: frames-to-video.sh DIR [OUTPUT.mp4] [FRAMES-PER-SECOND]" >&2
  exit 2
fi
dir=$1
out=${2:-$dir/quorvel.mp4}
fps=${3:-25}
case "$fps" in
  ''|*[!0-9]*|0) echo "frames-to-video.sh: frames per second must be a whole number above 0" >&2; exit 2 ;;
esac

if ! command -v ffmpeg >/dev/null 2>&1; then
  echo "frames-to-video.sh: ffmpeg is not installed; on Debian install it with" >&2
  echo "  sudo apt-get install ffmpeg" >&2
  exit 3
fi
if [ ! -f "$dir/frame-000000.png" ]; then
  echo "frames-to-video.sh: no frames in $dir (frame-000000.png is missing)" >&2
  exit 3
fi

# H.264 where ffmpeg has it, MPEG-4 part 2 otherwise; the frame is padded to
# even sides, which both need.
codec=(-c:v mpeg4 -q:v 3)
if ffmpeg -hide_banner -encoders 2>/dev/null | grep -q libx264; then
  codec=(-c:v libx264 -crf 20)
fi
ffmpeg -hide_banner -loglevel error -y -framerate "$fps" -i "$dir/frame-%06d.png" \
  -vf "pad=ceil(iw/2)*2:ceil(ih/2)*2" "${codec[@]}" -pix_fmt yuv420p -movflags +faststart "$out"
echo "$out"
