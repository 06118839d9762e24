#!/usr/bin/env bash
# The 1080p HEVC preset (6) against HandBrakeCLI's HEVC Apple preset ("Apple 2160p60 4K HEVC
# Surround", x265) told the same frame (1920x1080), frame rate (30) and average bit rate
# (5 Mbit/s), on the quality benchmark's kinds of clip (a still title card, a pan, a fractal,
# test pattern, life, a cellular automaton, noisy bars), each made here with FFmpeg's test
# sources and converted by `quelmora convert --always-encode --preset 6`. Prints per clip and
# in total: the video's size, SSIM and PSNR against the source (FFmpeg's ssim and psnr filters,
# frames paired by their number), wall time, and our figures over HandBrake's; over the rounds
# (alternating which side goes first) min/median/max of the total wall ratio.
# Goals: SSIM and PSNR at least HandBrake's at equal or smaller size; wall at most 0.9 times.
# Each clip's line ends with "met" (our video at most HandBrake's bytes, both scores at least
# its), or with what missed; "frames differ" when either output's frame count is not the
# source's (the scores would pair the wrong frames). Every clip has square pixels, as both
# sides keep a picture's shape and the scores need the source's size. Prints figures; never
# fails on them.
#
# Usage: bench/hevc_quality.sh [build folder] [seconds] [rounds]   (defaults: ./build, 4, 1)
# HEVC_CLIPS="pan life" runs only the clips named.
# HandBrakeCLI is needed only here: install it with `sudo apt install handbrake-cli`.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-4}
rounds=${3:-1}
[ -x "$build/bin/quelmora" ] || { echo "not built: $build/bin/quelmora" >&2; exit 2; }
if ! command -v HandBrakeCLI > /dev/null; then
  echo "skipped: HandBrakeCLI is missing; install it with: sudo apt install handbrake-cli" >&2
  exit 0
fi

sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/runtime" "$sandbox/tmp" "$sandbox/clips"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
  TMPDIR="$sandbox/tmp"
unset DISPLAY WAYLAND_DISPLAY

frame=1920x1080 rate=30 kbits=5000
corpus=(
  "title color=c=0x1c2433:s=S:r=R,drawbox=x=iw/8:y=ih/3:w=iw*3/4:h=ih/3:c=0xd8c8a0@0.9:t=fill"
  "pan testsrc2=s=3840x2160:r=R,crop=w=1920:h=1080:x=t*48:y=t*20"
  "mandelbrot mandelbrot=s=S:r=R"
  "testsrc2 testsrc2=s=S:r=R"
  "life life=s=256x192:r=R:mold=10:ratio=0.2:life_color=#e0e060:death_color=#302060,scale=s=S:flags=neighbor,setsar=1"
  "cellauto cellauto=s=S:r=R:rule=110:scroll=1:random_fill_ratio=0.4"
  "noisybars smptehdbars=s=S:r=R,noise=alls=18:allf=t+u"
)

timed() {  # sets wall
  local start end
  start=$(date +%s.%N)
  "$@" > "$sandbox/run.log" 2>&1 || { echo "failed: $*" >&2; tail -n 20 "$sandbox/run.log" >&2; return 1; }
  end=$(date +%s.%N)
  wall=$(echo "$end - $start" | bc -l)
}
ours() {
  rm -rf "$sandbox/q" && mkdir -p "$sandbox/q"
  timed "$build/bin/quelmora" convert --always-encode --preset 6 --output "$sandbox/q" "$1"
  mv "$sandbox/q/Converted-$(basename "${1%.*}").mp4" "$2"
}
handbrake() {
  timed HandBrakeCLI -i "$1" -o "$2" -Z "Apple 2160p60 4K HEVC Surround" -b "$kbits" -r "$rate" \
    --cfr -w "${frame%x*}" -l "${frame#*x}" --crop 0:0:0:0 --non-anamorphic \
    -E av_aac -B 160 -R 48 -6 stereo < /dev/null
}
frames() {
  ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$1"
}
verdict() {  # our bytes, HandBrake's, our SSIM, its, our PSNR, its
  awk -v ob="$1" -v hb="$2" -v os="$3" -v hs="$4" -v op="$5" -v hp="$6" 'BEGIN {
    if (op == "inf") op = 1e9; if (hp == "inf") hp = 1e9  # identical pictures
    op += 0; hp += 0; os += 0; hs += 0
    v = ""; if (ob > hb) v = v " larger"; if (os < hs) v = v " ssim"; if (op < hp) v = v " psnr"
    print v == "" ? "met" : "missed:" v }'
}
video_bytes() {
  ffprobe -v error -select_streams v:0 -show_entries packet=size -of csv=p=0 "$1" | awk '{ s += $1 } END { print s }'
}
scores() {  # SSIM (All) and PSNR (average) of $1 against $2
  ffmpeg -nostdin -hide_banner -i "$1" -i "$2" -lavfi \
    "[0:v]settb=1/1000,setpts=N,format=yuv420p,split[a1][a2];[1:v]settb=1/1000,setpts=N,format=yuv420p,split[b1][b2];[a1][b1]ssim;[a2][b2]psnr" \
    -f null - 2>&1 | awk '/Parsed_ssim/ { for (i = 1; i <= NF; i++) if ($i ~ /^All:/) { sub("All:", "", $i); s = $i } }
      /Parsed_psnr/ { for (i = 1; i <= NF; i++) if ($i ~ /^average:/) { sub("average:", "", $i); p = $i } }
      END { printf "%s %s", s, p }'
}

names=() sources=()
for entry in "${corpus[@]}"; do
  read -r name graph <<< "$entry"
  if [ -n "${HEVC_CLIPS:-}" ] && [[ " $HEVC_CLIPS " != *" $name "* ]]; then continue; fi
  graph=${graph//=S:/=$frame:}; graph=${graph//:r=R/:r=$rate}; graph=${graph//=R:/=$rate:}
  path="$sandbox/clips/$name.mkv"
  ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -t "$seconds" -i "$graph,format=yuv420p" \
    -f lavfi -t "$seconds" -i "sine=frequency=440:sample_rate=48000" \
    -c:v libx264 -preset ultrafast -qp 6 -c:a flac "$path"
  names+=("$name") sources+=("$path")
done

ratios=()
for round in $(seq "$rounds"); do
  ours_total=0 hb_total=0
  printf '%-11s %9s %9s %6s %8s %8s %7s %7s %7s %7s  %s\n' clip our_kB hb_kB size our_ssim hb_ssim \
    our_psnr hb_psnr our_s hb_s goal
  for i in "${!sources[@]}"; do
    src=${sources[$i]}
    if (( round % 2 )); then ours "$src" "$sandbox/ours.mp4"; ow=$wall; handbrake "$src" "$sandbox/hb.mp4"; hw=$wall
    else handbrake "$src" "$sandbox/hb.mp4"; hw=$wall; ours "$src" "$sandbox/ours.mp4"; ow=$wall; fi
    read -r os op <<< "$(scores "$sandbox/ours.mp4" "$src")"
    read -r hs hp <<< "$(scores "$sandbox/hb.mp4" "$src")"
    ob=$(video_bytes "$sandbox/ours.mp4") hb=$(video_bytes "$sandbox/hb.mp4")
    goal=$(verdict "$ob" "$hb" "$os" "$hs" "$op" "$hp")
    n=$(frames "$src")
    if [ "$(frames "$sandbox/ours.mp4")" != "$n" ] || [ "$(frames "$sandbox/hb.mp4")" != "$n" ]; then
      goal="frames differ"
    fi
    printf '%-11s %9d %9d %6.3f %8.5f %8.5f %7.2f %7.2f %7.2f %7.2f  %s\n' "${names[$i]}" \
      $(( ob / 1000 )) $(( hb / 1000 )) "$(echo "$ob / $hb" | bc -l)" "$os" "$hs" "$op" "$hp" "$ow" "$hw" "$goal"
    ours_total=$(echo "$ours_total + $ow" | bc -l) hb_total=$(echo "$hb_total + $hw" | bc -l)
  done
  ratio=$(echo "$ours_total / $hb_total" | bc -l)
  printf 'round %d: wall ours %.1f s, HandBrake %.1f s, ratio %.3f\n' "$round" "$ours_total" "$hb_total" "$ratio"
  ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "wall ratio over %d rounds: min %.3f, median %.3f, max %.3f (goal: at most 0.9)\n", NR, v[1], m, v[NR] }'
