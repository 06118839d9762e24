#!/usr/bin/env bash
# Fanning `quelmora convert` out with GNU parallel: N clips converted one call per clip with
# `parallel -j K` for K = 1 and 2 on this machine, and the throughput ratio of the two. The
# same command spreads over more machines by adding `--sshlogin` (see the README).
# Prints figures; never fails on them.
# Usage: bench/fan_out.sh [build folder] [clips] [seconds] [preset]
#        (defaults: ./build, 8, 4, 3 = 1024x768)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
clips="${2:-8}"
seconds="${3:-4}"
preset="${4:-3}"
quelmora="$build/bin/quelmora"
[ -x "$quelmora" ] || { echo "not built: $quelmora (./setup.sh build)" >&2; exit 2; }
command -v parallel >/dev/null || { echo "GNU parallel is missing (./setup.sh installs it)" >&2; exit 2; }

# A home of its own: the benchmark never touches the user's settings or files.
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/runtime" "$sandbox/tmp" "$sandbox/clips"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
  TMPDIR="$sandbox/tmp"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

for i in $(seq -w 1 "$clips"); do
  ffmpeg -hide_banner -loglevel error -y -f lavfi -t "$seconds" -i testsrc=size=640x480:rate=25 \
    -f lavfi -t "$seconds" -i sine=frequency=440:sample_rate=44100 -pix_fmt yuv420p \
    "$sandbox/clips/clip$i.mkv"
done
echo "$clips clips of $seconds s, preset $preset, one quelmora convert per clip, $(nproc) processors"

declare -A took
for jobs in 1 2; do
  out="$sandbox/out$jobs"
  mkdir -p "$out"
  start=$(date +%s.%N)
  # --halt soon,fail=1: a failed conversion stops the run, as a script would want.
  parallel --will-cite --halt soon,fail=1 -j "$jobs" \
    "$quelmora" convert --preset "$preset" --output "$out" {} ::: "$sandbox"/clips/*.mkv >/dev/null
  end=$(date +%s.%N)
  took[$jobs]=$(awk "BEGIN { print $end - $start }")
  converted=$(find "$out" -name 'Converted-*.mp4' | wc -l)
  printf -- "-j %d: %.2f s, %d of %d converted, %.3f clips/s\n" "$jobs" "${took[$jobs]}" "$converted" "$clips" \
    "$(awk "BEGIN { print $converted / ${took[$jobs]} }")"
done
printf "throughput ratio -j 2 / -j 1: %.2f\n" "$(awk "BEGIN { print ${took[1]} / ${took[2]} }")"
