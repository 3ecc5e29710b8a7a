#!/usr/bin/env bash
# Sets a Debian 12 machine up for Zarvo, builds it, and plays or tests it.
#
#   ./zarvo.sh play   install what is missing, build, write the demo installation, start the game
#   ./zarvo.sh test   install what is missing, build, run every test (plain, sanitized, fuzzed)
#
# Environment: ZARVO_JOBS (parallel jobs, default: all cores), ZARVO_FUZZ_SECONDS (time per
# fuzz target, default 20, 10 with two cores or fewer), CI=true (warnings are errors).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"
jobs=${ZARVO_JOBS:-$(nproc)}
# Fewer cores, shorter fuzzing: the whole run must stay within half an hour on two.
fuzz_seconds=${ZARVO_FUZZ_SECONDS:-$(( jobs > 2 ? 20 : 10 ))}
# Cache hits across clones in other folders.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

packages=(
    build-essential cmake ninja-build ccache git pkg-config mold
    clang libclang-rt-14-dev
    libsdl2-dev libjpeg62-turbo-dev zlib1g-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    libgtest-dev libgmock-dev libbenchmark-dev libosmesa6-dev
    xvfb libgl1-mesa-dri libglx-mesa0
)

say() { printf '\n== %s (%ds)\n' "$*" "$SECONDS"; }

# Processor time (user + system, centiseconds) of every child this shell has waited for.
children_cpu() {
    local stat fields
    read -r stat </proc/$$/stat
    read -r -a fields <<<"${stat##*) }"
    echo $(( (fields[13] + fields[14]) * 100 / clock_ticks ))
}
clock_ticks=$(getconf CLK_TCK)

stage_rows=()
stage_name="" stage_wall="" stage_cpu=""

# stage NAME COMMAND...: runs one stage of the test run and notes its time for the table.
stage() {
    stage_name=$1
    shift
    say "$stage_name"
    stage_wall=$EPOCHREALTIME stage_cpu=$(children_cpu)
    "$@"
    stage_rows+=("$(stage_row "$stage_name")")
    stage_name=""
}

stage_row() {
    local wall cpu
    wall=$(( (${EPOCHREALTIME/./} - ${stage_wall/./}) / 10000 ))
    cpu=$(( $(children_cpu) - stage_cpu ))
    printf '%-44s %8s %8s' "$1" "$(minutes "$wall")" "$(minutes "$cpu")"
}

# minutes CENTISECONDS: m:ss.s
minutes() {
    printf '%d:%02d.%d' $(( $1 / 6000 )) $(( $1 % 6000 / 100 )) $(( $1 % 100 / 10 ))
}

# Where the time of a test run went, also when a stage failed.
stage_table() {
    (( ${#stage_rows[@]} )) || [ -n "$stage_name" ] || return 0
    [ -z "$stage_name" ] || stage_rows+=("$(stage_row "$stage_name (failed)")")
    printf '\n%-44s %8s %8s\n' "stage" "wall" "cpu"
    printf '%s\n' "${stage_rows[@]}"
    printf '%-44s %8s\n' "total" "$(minutes $(( SECONDS * 100 )))"
}

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        say "installing ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure DIR [cmake options...]: every tree with clang, so that the game a player builds is
# the one the tests ran, and with precompiled headers, which halve a build from scratch.
configure() {
    local dir=$1
    shift
    local werror=OFF
    [ "${CI:-}" = "true" ] && werror=ON
    # A tree configured with another compiler starts again: changing the compiler of a
    # configured tree resets every other option.
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DZARVO_WERROR=$werror -DZARVO_PRECOMPILED_HEADERS=ON "$@" >/dev/null
}

# Sanitizer builds: line tables are all a report needs, and less optimisation builds faster.
configure_sanitized() {
    configure "$@" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
}

build() {
    local dir=$1
    shift
    cmake --build "$dir" --parallel "$jobs" "$@"
}

run_tests() {
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "$@"
}

# build_release [targets...]: everything when none are named. Without debug information: no
# report of a plain build reads it.
build_release() {
    configure build/release -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    if (($#)); then
        build build/release --target "$@"
    else
        build build/release
    fi
}

play() {
    # The game, the kit that writes its installation and the render library it loads.
    say "building the game"
    build_release zarvo zarvo-kit ZarvoGlide2
    say "writing the demo installation into demo/"
    rm -rf demo
    build/release/bin/zarvo-kit demo demo
    say "starting the game"
    cd demo
    exec ../build/release/bin/zarvo
}

# fuzz_one TARGET: runs one fuzz target for its time; prints its log when it finds something.
fuzz_one() {
    local target=$1 name corpus
    name=$(basename "$target")
    corpus=$(mktemp -d)
    local seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    if ! "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 -rss_limit_mb=2048 \
        "$corpus" "${seeds[@]}" 2>"$corpus.log"; then
        echo "-- $name found a fault"
        tail -n 60 "$corpus.log"
        return 1
    fi
    echo "-- $name: $(grep -oE 'number_of_executed_units: *[0-9]+' "$corpus.log" | grep -oE '[0-9]+$') runs"
    rm -rf "$corpus" "$corpus.log"
}

fuzz_runs() {
    local targets=(build/asan/bin/fuzz_*)
    if [ ! -x "${targets[0]}" ]; then
        echo "no fuzz targets"
        return
    fi
    export -f fuzz_one
    export fuzz_seconds
    printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
}

# One demo installation for every test program of every build: writing one takes seconds, and
# many times that under the sanitizers.
write_test_demo() {
    rm -rf build/demo
    build/release/bin/zarvo-kit demo build/demo
}

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer and the fuzz targets: one
# build serves both.
asan_build() {
    configure_sanitized build/asan -DZARVO_SANITIZE=address -DZARVO_FUZZ=ON
    build build/asan --target test-programs fuzzers
}

tsan_build() {
    configure_sanitized build/tsan -DZARVO_SANITIZE=thread
    build build/tsan --target threaded-tests
}

# The tests save files as the game does, each synced to the disk, and on a busy disk they wait
# for that most of their time: their scratch folders go to memory where it has room.
scratch=""
use_memory_scratch() {
    local free_kib
    [ -z "${TMPDIR:-}" ] || return 0
    free_kib=$(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1 | tr -d " ") || return 0
    if [[ "$free_kib" =~ ^[0-9]+$ ]] && ((free_kib > 4 * 1024 * 1024)); then
        scratch=$(mktemp -d /dev/shm/zarvo-XXXXXX)
        export TMPDIR=$scratch
    fi
}

test_all() {
    trap 'stage_table; [ -z "$scratch" ] || rm -rf "$scratch"' EXIT
    use_memory_scratch
    stage "installing what is missing" install_packages
    stage "release build" build_release
    stage "demo installation" write_test_demo
    export ZARVO_DEMO_INSTALLATION="$root/build/demo"
    stage "tests" run_tests build/release

    stage "ASan+UBSan build with the fuzz targets" asan_build
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        stage "tests under ASan+UBSan" run_tests build/asan
    stage "fuzzing (${fuzz_seconds}s per target, $jobs side by side)" fuzz_runs

    stage "TSan build (threaded tests)" tsan_build
    TSAN_OPTIONS=halt_on_error=1 \
        stage "threaded tests under TSan" run_tests build/tsan -L threaded --no-tests=ignore
    say "all tests passed"
}

case "${1:-}" in
play) install_packages && play ;;
test) test_all ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
