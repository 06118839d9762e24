#!/usr/bin/env bash
# Start to visible window with the German translation loaded against English: the program's
# start up to its main window exposed (offscreen), in alternated rounds, German then English;
# prints each language's wall seconds and the ratio German/English, pair by pair, as
# min/median/max (goal: a median of at most 1.05). Prints figures; never fails on them.
# Usage: bench/window_start.sh [build folder] [rounds] (defaults: ./build, 20)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-20}
program="$build/bench/bench_window_start"
if [ ! -x "$program" ]; then
  echo "not built: $program (cmake --build \"$build\" --target bench_window_start)" >&2
  exit 2
fi
# shellcheck source=bench/timing.sh
. "$here/bench/timing.sh"
private_home
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

german=() english=() ratios=()
seconds env LANGUAGE=de "$program" >/dev/null  # warm the caches once
for ((i = 0; i < rounds; i++)); do
  de=$(seconds env LANGUAGE=de "$program")
  en=$(seconds env LANGUAGE=en "$program")
  german+=("$de") english+=("$en")
  ratios+=("$(echo "$de / $en" | bc -l)")
done
echo "German:  $(summary "${german[@]}") s"
echo "English: $(summary "${english[@]}") s"
echo "ratio German/English, pair by pair: $(summary "${ratios[@]}")"
