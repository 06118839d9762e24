#!/usr/bin/env bash
# Adds 10,000 files to the main window's list in one selection, then drops a folder holding
# 10,000 files in nested folders on a fresh window, and prints the times and the
# peak memory (goals: under 2 s and under 300 MB). Prints figures; never fails on them.
# Usage: bench/add_files.sh [build folder] [count]   (default build folder: ./build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:-$here/build}"
count="${2:-10000}"
program="$build/bench/bench_add_files"
if [ ! -x "$program" ]; then
  echo "not built: $program (cmake --build \"$build\" --target bench_add_files)" >&2
  exit 2
fi

# A home of its own: the benchmark never touches the user's settings or files.
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/runtime" "$sandbox/tmp"
chmod 700 "$sandbox/runtime"
HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
  TMPDIR="$sandbox/tmp" \
  QT_QPA_PLATFORM=offscreen "$program" "$count"
