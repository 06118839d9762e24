#!/usr/bin/env bash
# What the sound's two options cost, with the program's own command line on 1080p films:
#   surround: a 5.1 film (DTS-like: AAC 5.1, so both runs encode its sound) with the surround
#             track kept against --no-surround (goal: at most 1.10 times);
#   loudness: a 1080p clip with stereo AC-3 sound (encoded either way) with --even-loudness,
#             its first pass included, against without (goal: at most 1.10 times).
# The pair is alternated over the rounds (which goes first swaps every round); prints every
# round's times, then min/median/max of the ratios. Prints figures; never fails on them.
#
# usage: bench/sound_options.sh surround|loudness [build folder] [rounds] [seconds]
#        (defaults: build, 5, 20)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=${1:?surround or loudness}
build=$(cd "${2:-$here/../build}" && pwd)
rounds=${3:-5}
length=${4:-20}
quelmora="$build/bin/quelmora"
[[ -x "$quelmora" ]] || { echo "no program at $quelmora; build targets quelmora and quelmora_encoder" >&2; exit 2; }

# shellcheck source=bench/timing.sh
source "$here/timing.sh"
private_home

# A tone per channel, so no channel is silent.
tones() {
    local channels=$1 layout=$2 expressions=() c
    for ((c = 0; c < channels; c++)); do expressions+=("0.2*sin(2*PI*$((300 + 70 * c))*t)"); done
    local IFS='|'
    echo "aevalsrc=${expressions[*]}:c=$layout:s=48000:d=$length"
}

picture=(-f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$length")
case "$mode" in
surround)
    ff "${picture[@]}" -f lavfi -i "$(tones 6 5.1)" -map 0:v -map 1:a -c:v mpeg4 -q:v 4 \
        -c:a aac -b:a 384k "$work/film.mkv"
    on=(); off=(--no-surround); what="surround kept"; other="stereo only"
    ;;
loudness)
    ff "${picture[@]}" -f lavfi -i "$(tones 2 stereo)" -map 0:v -map 1:a -c:v mpeg4 -q:v 4 \
        -c:a ac3 -b:a 192k "$work/film.mkv"
    on=(--even-loudness); off=(); what="loudness evened out"; other="as it is"
    ;;
*)
    echo "surround or loudness" >&2
    exit 2
    ;;
esac

run() { rm -rf "$work/out" && mkdir "$work/out" && seconds "$quelmora" convert --preset 0 "$@" --output "$work/out" "$work/film.mkv"; }
ratios=()
for round in $(seq "$rounds"); do
    if ((round % 2)); then
        a=$(run "${on[@]}"); b=$(run "${off[@]}")
    else
        b=$(run "${off[@]}"); a=$(run "${on[@]}")
    fi
    ratio=$(echo "$a / $b" | bc -l)
    ratios+=("$ratio")
    printf 'round %d: %s %.2f s, %s %.2f s, ratio %.3f\n' "$round" "$what" "$a" "$other" "$b" "$ratio"
done
echo "ratio (goal: at most 1.10): $(summary "${ratios[@]}")"
