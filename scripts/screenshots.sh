#!/usr/bin/env bash
# Saves pictures of the two windows for the documentation: docs/screenshots/main-window.png
# (the main window during a batch, with sample rows) and docs/screenshots/settings.png.
# Builds nothing: run it after a build. Needs Xvfb (Debian package xvfb).
# Usage: scripts/screenshots.sh [build folder]   (default: ./build)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:-$here/build}"
program="$build/bin/quelmora"
drawer="$build/ui/quelmora_screenshots"
out="$here/docs/screenshots"

for f in "$program" "$drawer"; do
  if [ ! -x "$f" ]; then
    echo "not built: $f (build first: cmake --build \"$build\")" >&2
    exit 2
  fi
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

# A home of its own, so neither the program nor the pictures see the user's settings.
sandbox=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$sandbox"
}
trap cleanup EXIT
mkdir -p "$sandbox/home/Videos" "$sandbox/config" "$sandbox/runtime" "$sandbox/tmp"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_RUNTIME_DIR="$sandbox/runtime" \
       TMPDIR="$sandbox/tmp" QT_QPA_PLATFORM=xcb
# No session bus: the drawn windows reach none of the desktop's services.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# A free display number.
display=""
for n in $(seq 91 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$sandbox/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY="$display"

# The program itself must come up on the display and keep running.
"$program" >"$sandbox/program.log" 2>&1 &
program_pid=$!
sleep 2
if ! kill -0 "$program_pid" 2>/dev/null; then
  echo "the program did not stay up on $display:" >&2
  cat "$sandbox/program.log" >&2
  exit 1
fi
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

# The same windows, drawn with sample rows, saved as pictures.
mkdir -p "$out"
"$drawer" "$out"
