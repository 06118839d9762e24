#!/usr/bin/env bash
# Installs what Quelmora needs on Debian 12, builds it, then starts it ("run"), runs every
# test ("test") or builds the Debian package ("package"). Safe to run again: it installs
# only what is missing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="${QUELMORA_BUILD_DIR:-$here/build}"
mode="${1:-run}"

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  googletest libgtest-dev
  ffmpeg libavformat-dev libavcodec-dev libavutil-dev adwaita-icon-theme
  libuchardet-dev  # the character set of subtitle files that are not UTF-8
  # The translations: lupdate and lrelease with their CMake functions, and Qt's own
  # translations for the standard dialogs.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # The package and its checks: dpkg-shlibdeps, the desktop-file and AppStream validators,
  # groff for the manual page; GNU parallel for the fan-out benchmark.
  dpkg-dev desktop-file-utils appstream groff-base parallel
  dbus-daemon
  dvdauthor  # spumux: the tests make bitmap (DVD) subtitles with it
  # The package test runs lintian on the .deb.
  lintian
)
# CI checks the layout of the changed lines (.ci/check-format).
[ "${CI:-}" = true ] && packages+=(clang-format git)

usage() {
  echo "usage: $0 [run|test|build|package]" >&2
  echo "  run      install what is missing, build, start Quelmora" >&2
  echo "  test     install what is missing, build with the tests and benchmarks, run every test" >&2
  echo "  build    install what is missing and build the program" >&2
  echo "  package  install what is missing, build, make the Debian package in the build folder" >&2
  exit 2
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build_all [cmake options...]: configures $build with the options given and builds it.
# Without -DQUELMORA_BUILD_TESTS=ON only the program and what it installs are built.
build_all() {
  # ccache, where the machine has it, makes rebuilds of a second checkout cheap.
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMORA_BUILD_TESTS=OFF \
    "${launcher[@]}" "$@"
  cmake --build "$build" -j"$(nproc)"
}

case "$mode" in
  run)
    install_missing
    build_all
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Quelmora is built ($build/bin/quelmora) but cannot start here: no graphical display" \
           "was found (DISPLAY and WAYLAND_DISPLAY are not set). Run it from a desktop session." >&2
      exit 1
    fi
    exec "$build/bin/quelmora"
    ;;
  test)
    install_missing
    # CI (CI=true) holds the code to its habits: changed lines keep the layout, warnings are
    # errors, and the tests run in a build of their own under the address and
    # undefined-behaviour sanitizers.
    [ "${CI:-}" = true ] && "$here/.ci/check-format"
    if [ "${CI:-}" = true ] || [ -n "${QUELMORA_SANITIZE:-}" ]; then
      build="${QUELMORA_BUILD_DIR:-$here/build-sanitize}"
      build_all -DQUELMORA_BUILD_TESTS=ON -DQUELMORA_WERROR=ON -DQUELMORA_SANITIZE=ON
    else
      build_all -DQUELMORA_BUILD_TESTS=ON
    fi
    cd "$build"
    ctest --output-on-failure
    ;;
  build)
    install_missing
    build_all
    ;;
  package)
    install_missing
    build_all
    # quelmora_<version>_<arch>.deb, with Depends worked out by dpkg-shlibdeps.
    (cd "$build" && cpack -G DEB)
    ls "$build"/quelmora_*.deb
    ;;
  *) usage ;;
esac
