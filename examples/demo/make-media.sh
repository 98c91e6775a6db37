#!/usr/bin/env bash
# Remakes the demo's clip.mp4 (a short video with a tone, for the media player object) with
# ffmpeg, greeting.swf (the Flash movie) with make-flash-movie.py, and theme.mid and click.wav
# (the Welcome page's music and click) with make-sounds.py, so the player is shown media it did
# not write. Not part of the build; the files are committed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# Three seconds of ffmpeg's moving test picture with a falling tone, H.264 and AAC.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=240x136:rate=15:duration=3" \
    -f lavfi -i "sine=frequency=660:duration=3,volume=0.3" \
    -c:v libx264 -preset veryslow -crf 32 -pix_fmt yuv420p -c:a aac -b:a 32k -shortest \
    -movflags +faststart clip.mp4

python3 make-flash-movie.py greeting.swf
python3 make-sounds.py
