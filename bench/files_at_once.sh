#!/usr/bin/env bash
# Several files at once, with the program's own command line: 20 clips of 2 s converted by
# one `quelmora convert` with --jobs auto (the default) against --jobs 1:
#   small: 480x270 clips (goal: at most 0.80 times the wall of one at a time);
#   large: 1920x1080 clips (goal: at most 1.02 times: automatic must not slow large pictures).
# The pair is alternated over the rounds (which goes first swaps every round); prints every
# round's times, then min/median/max of the ratios. PIN=0,1 runs both under taskset on those
# processors (a machine of two cores). Prints figures; never fails on them.
#
# usage: [PIN=0,1] bench/files_at_once.sh small|large [build folder] [rounds] [clips]
#        (defaults: build, 5, 20)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=${1:?small or large}
build=$(cd "${2:-$here/../build}" && pwd)
rounds=${3:-5}
clips=${4:-20}
quelmora="$build/bin/quelmora"
[[ -x "$quelmora" ]] || { echo "no program at $quelmora; build targets quelmora and quelmora_encoder" >&2; exit 2; }

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
private_home

case "$mode" in
small) size=480x270; preset=3 ;;
large) size=1920x1080; preset=0 ;;
*)
    echo "small or large" >&2
    exit 2
    ;;
esac
mkdir "$work/clips"
for i in $(seq -w 1 "$clips"); do
    # Real motion and a codec the tablet does not play, so every picture is encoded.
    ff -f lavfi -i "mandelbrot=size=$size:rate=25" -f lavfi -i "sine=frequency=440:sample_rate=48000" \
        -t 2 -map 0:v -map 1:a -c:v mpeg4 -q:v 4 -c:a ac3 -b:a 192k "$work/clips/clip$i.mkv"
done

pin=()
[[ -n "${PIN:-}" ]] && pin=(taskset -c "$PIN")
echo "$clips clips of 2 s at $size, preset $preset, $(nproc) processors${PIN:+, pinned to $PIN}"
run() {
    rm -rf "$work/out" && mkdir "$work/out"
    seconds "${pin[@]}" "$quelmora" convert --preset "$preset" --jobs "$1" --output "$work/out" "$work/clips"
    local converted
    converted=$(find "$work/out" -name 'Converted-*.mp4' | wc -l)
    ((converted == clips)) || echo "only $converted of $clips converted with --jobs $1" >&2
}
ratios=()
for round in $(seq "$rounds"); do
    if ((round % 2)); then
        a=$(run auto); b=$(run 1)
    else
        b=$(run 1); a=$(run auto)
    fi
    ratio=$(echo "$a / $b" | bc -l)
    ratios+=("$ratio")
    printf 'round %d: auto %.2f s, one at a time %.2f s, ratio %.3f\n' "$round" "$a" "$b" "$ratio"
done
echo "auto / one at a time: $(summary "${ratios[@]}")"
