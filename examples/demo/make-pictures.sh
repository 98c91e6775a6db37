#!/usr/bin/env bash
# Remakes the demo's star.png, ball.gif and house.wmf with programs of their own (ImageMagick
# and Inkscape, Debian packages imagemagick and inkscape), so the player is shown pictures it
# did not write. Not part of the build; the pictures are committed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A star with a soft shadow: partly transparent pixels over the page's gradient.
convert -size 160x160 xc:none -fill '#00000055' \
    -draw "polygon 88,18 106,66 156,66 116,96 131,146 88,116 45,146 60,96 20,66 70,66" \
    -blur 0x4 \( -size 160x160 xc:none -fill '#f4d03fd0' -stroke '#b7950b' -strokewidth 3 \
    -draw "polygon 80,10 98,58 148,58 108,88 123,138 80,108 37,138 52,88 12,58 62,58" \) \
    -composite -strip -depth 8 -define png:color-type=6 star.png

# A bouncing ball in 16 frames on a transparent background, looping for ever.
frames=()
for i in $(seq 0 15); do
    lift=$(python3 -c "import math; print(int(20 + 70 * abs(math.sin(math.pi * $i / 16))))")
    y=$((130 - lift))
    convert -size 120x140 xc:none -fill '#00000040' \
        -draw "ellipse 60,128 $((18 + i % 8)),5 0,360" \
        -fill '#e74c3c' -stroke '#922b21' -strokewidth 2 -draw "circle 60,$y 60,$((y - 18))" \
        -fill white -stroke none -draw "circle 53,$((y - 7)) 53,$((y - 11))" "$work/f$i.png"
    frames+=("$work/f$i.png")
done
convert -delay 6 -dispose background -loop 0 "${frames[@]}" ball.gif

# Clip art as a Windows metafile, written by Inkscape from house.svg.
inkscape house.svg --export-type=wmf --export-filename=house.wmf
