# Shared by the shell benchmarks (sourced): a command's wall time and the spread of figures.
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# A home of its own in $work, removed at the end: the benchmark never touches the user's
# settings or files, and runs without a display.
private_home() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config" "$work/runtime" "$work/tmp"
    chmod 700 "$work/runtime"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
        TMPDIR="$work/tmp"
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# Seconds one command takes, its output thrown away.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

# min/median/max of the numbers given.
summary() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2;
        printf "min %.3f, median %.3f, max %.3f\n", v[1], m, v[NR]}'
}
