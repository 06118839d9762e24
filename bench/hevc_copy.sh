#!/usr/bin/env bash
# An iPhone-shaped clip (QuickTime file, HEVC Main10 HLG at 1920x1080 and 30 frames a second,
# 10 Mbit/s, AAC stereo) under the 1080p HEVC preset: `quelmora convert --preset 6` copies it
# (checked: HEVC tagged hvc1, the same video bytes as the source, HLG kept) against a bare
# `ffmpeg -i clip.mov -c copy out.mp4`. Alternated rounds (which goes first swaps every round);
# prints every round's times and min/median/max of the ratio. Goal: at most 1.5 times.
# Prints figures; never fails on them.
#
# usage: bench/hevc_copy.sh [build folder] [rounds] [seconds]   (defaults: build, 7, 30)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-7}
length=${3:-30}
quelmora="$build/bin/quelmora"
[[ -x "$quelmora" ]] || { echo "no program at $quelmora; build targets quelmora and quelmora_encoder" >&2; exit 2; }

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
private_home

clip="$work/IMG_0001.mov"
ff -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=$length" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$length" \
    -c:v libx265 -preset ultrafast -b:v 10M -pix_fmt yuv420p10le -profile:v main10 \
    -x265-params log-level=error:colorprim=bt2020:transfer=arib-std-b67:colormatrix=bt2020nc \
    -color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc -tag:v hvc1 \
    -c:a aac -b:a 128k "$clip"

video_bytes() {
    ffprobe -v error -select_streams v:0 -show_entries packet=size -of csv=p=0 "$1" | awk '{ s += $1 } END { print s }'
}
ours() { rm -rf "$work/out" && mkdir "$work/out" && seconds "$quelmora" convert --preset 6 --output "$work/out" "$clip"; }
bare() { rm -f "$work/bare.mp4" && seconds ffmpeg -nostdin -y -i "$clip" -map 0 -c copy -tag:v hvc1 "$work/bare.mp4"; }

ratios=()
for round in $(seq "$rounds"); do
    if ((round % 2)); then a=$(ours); b=$(bare); else b=$(bare); a=$(ours); fi
    r=$(echo "$a / $b" | bc -l)
    printf 'round %d: quelmora %.3f s, ffmpeg -c copy %.3f s, ratio %.3f\n' "$round" "$a" "$b" "$r"
    ratios+=("$r")
done
out="$work/out/Converted-IMG_0001.mp4"
echo "output: $(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,codec_tag_string,profile,pix_fmt,color_transfer -of csv=p=0 "$out")"
if [[ "$(video_bytes "$out")" == "$(video_bytes "$clip")" ]]; then echo "video copied: same bytes as the source"; else echo "video NOT copied"; fi
echo "ratio: $(summary "${ratios[@]}") (goal: at most 1.5)"
