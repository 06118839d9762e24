#!/bin/bash
# What the plan of a file costs and saves, with the program's own command line:
#   tracks: a 1080p clip with three audio and three text subtitle tracks against the same clip
#           with one audio track (goal: at most 1.08 times);
#   copy:   a batch of 20 playable 10 s 720p H.264/AAC clips with preset 2 against the same files
#           copied by bare FFmpeg back to back (goal: at most 1.5 times), and against the batch
#           with copying off (goal: at most 0.05 times; that batch runs in the first round only).
# Each pair is alternated over the rounds; prints every round's times, then min/median/max of
# the ratios.
#
# usage: bench/stream_plan.sh tracks|copy [build folder] [rounds]     (defaults: build, 5)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=${1:?tracks or copy}
build=$(cd "${2:-$here/../build}" && pwd)
rounds=${3:-5}
quelmora="$build/bin/quelmora"
[[ -x "$quelmora" ]] || { echo "no program at $quelmora; build targets quelmora and quelmora_encoder" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/timing.sh
source "$here/timing.sh"

case "$mode" in
tracks)
    # Four seconds of 1080p MPEG-4 (encoded, never copied), sound in AC-3 (encoded).
    srt="$work/text.srt"
    printf '1\n00:00:00,500 --> 00:00:03,000\nA line of dialogue\n\n' > "$srt"
    picture=(-f lavfi -i testsrc2=size=1920x1080:rate=25:duration=4)
    tone() { echo -f lavfi -i "sine=frequency=$1:sample_rate=48000:duration=4"; }
    ff "${picture[@]}" $(tone 440) -map 0:v -map 1:a -c:v mpeg4 -q:v 4 -c:a ac3 "$work/one.mkv"
    ff "${picture[@]}" $(tone 440) $(tone 550) $(tone 660) -i "$srt" -i "$srt" -i "$srt" \
        -map 0:v -map 1:a -map 2:a -map 3:a -map 4:s -map 5:s -map 6:s -c:v mpeg4 -q:v 4 -c:a ac3 -c:s srt \
        -metadata:s:a:0 language=eng -metadata:s:a:1 language=fre -metadata:s:a:2 language=ger \
        -metadata:s:s:0 language=eng -metadata:s:s:1 language=fre -metadata:s:s:2 language=ger "$work/many.mkv"
    ratios=()
    for round in $(seq "$rounds"); do
        rm -rf "$work/out" && mkdir "$work/out"
        a=$(seconds "$quelmora" convert --preset 4 --output "$work/out" "$work/many.mkv")
        b=$(seconds "$quelmora" convert --preset 4 --output "$work/out" "$work/one.mkv")
        ratio=$(echo "$a / $b" | bc -l)
        ratios+=("$ratio")
        printf 'round %d: three audio and three subtitles %.2f s, one audio %.2f s, ratio %.3f\n' "$round" "$a" "$b" "$ratio"
    done
    echo "ratio (goal: at most 1.08): $(summary "${ratios[@]}")"
    ;;
copy)
    # One playable clip (Main at level 3.1, 2 Mbit/s, AAC-LC 128 kbit/s), twenty copies of it.
    ff -f lavfi -i testsrc2=size=1280x720:rate=30:duration=10 -f lavfi -i sine=frequency=440:sample_rate=48000:duration=10 \
        -c:v libx264 -preset veryfast -profile:v main -level 3.1 -b:v 2M -maxrate 2.5M -bufsize 4M -pix_fmt yuv420p \
        -c:a aac -b:a 128k -ac 2 "$work/clip00.mp4"
    for i in $(seq -w 1 19); do cp "$work/clip00.mp4" "$work/clip$i.mp4"; done
    clips=("$work"/clip*.mp4)
    bare() {
        for clip in "${clips[@]}"; do
            ffmpeg -hide_banner -loglevel error -y -i "$clip" -map 0:v -map 0:a -c copy "$work/bare/$(basename "$clip")"
        done
    }
    copyRatios=()
    encodeRatios=()
    for round in $(seq "$rounds"); do
        rm -rf "$work/out" "$work/bare" "$work/enc" && mkdir "$work/out" "$work/bare" "$work/enc"
        batch=$(seconds "$quelmora" convert --preset 2 --output "$work/out" "${clips[@]}")
        direct=$(seconds bare)
        copyRatios+=("$(echo "$batch / $direct" | bc -l)")
        if (( round == 1 )); then
            # The batch with copying off takes minutes, some twenty times the rest: one round
            # shows the ratio.
            encoded=$(seconds "$quelmora" convert --always-encode --preset 2 --output "$work/enc" "${clips[@]}")
            encodeRatios+=("$(echo "$batch / $encoded" | bc -l)")
            printf 'round %d: batch %.2f s, bare copies %.2f s, batch with copying off %.2f s\n' "$round" "$batch" "$direct" "$encoded"
        else
            printf 'round %d: batch %.2f s, bare copies %.2f s\n' "$round" "$batch" "$direct"
        fi
    done
    echo "batch / bare copies (goal: at most 1.5): $(summary "${copyRatios[@]}")"
    echo "batch / batch with copying off (goal: at most 0.05): $(summary "${encodeRatios[@]}")"
    ;;
*)
    echo "usage: $0 tracks|copy [build folder] [rounds]" >&2
    exit 2
    ;;
esac
