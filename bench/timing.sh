# Shared by the shell benchmarks (sourced): a command's wall time and the spread of figures.
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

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
