#!/usr/bin/env bash
# Builds the core and quorvel-sim for every target, each in its own folder
# under build-cross/, runs the same scenarios on each (natively, or under
# qemu-aarch64-static, wine and node), and compares the saved worlds byte
# for byte with native x86-64's; native is also run with glibc's FMA code
# paths switched off. Every target also runs the pool check (pools started,
# used and stopped many times) and digests of the correctly rounded
# functions.
#
#   scripts/cross-check.sh [TARGET...]     (default: all of them)
#
# Targets: native nofma aarch64 i686 mingw wasm. A target whose tools are
# missing is reported as SKIP, never as equal. Exit status: 0 when every
# target gave equal worlds, 1 when one did not (or failed to build or run),
# 77 when none differed but some were skipped.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${QUORVEL_JOBS:-4}
out=$root/build-cross
mkdir -p "$out/worlds"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(native nofma aarch64 i686 mingw wasm)
export NODE_PATH=/usr/share/nodejs

# The six scenarios: name and quorvel-sim arguments ("human" runs
# portable_checks' world with the human glidon instead). Cycle counts keep the
# whole check within minutes under emulation.
scenarios=(
  "25x2000|--seed 1 --population 25 --cycles 2000 --threads 3"
  "1000|--seed 99 --population 1000 --cycles 250 --threads 4"
  "300x32-intercourse|--seed 5 --population 300 --nodes 32 --intercourse --cycles 500 --threads 4"
  "100x20000|--seed 123 --population 100 --cycles 20000 --threads 2"
  "human|human 8 30 3000"
  "50000-cycles|--seed 7 --population 12 --cycles 50000 --threads 1"
)

have() { command -v "$1" > /dev/null 2>&1; }

# tools_for TARGET: missing tool names, if any.
tools_for() {
  case $1 in
    native|nofma) ;;
    aarch64) have aarch64-linux-gnu-g++ || echo g++-aarch64-linux-gnu; have qemu-aarch64-static || echo qemu-user-static ;;
    i686) have i686-linux-gnu-g++ || echo g++-i686-linux-gnu ;;
    mingw) have x86_64-w64-mingw32-g++-posix || echo g++-mingw-w64-x86-64-posix; have wine || echo wine64 ;;
    wasm) have emcc || echo emscripten; have node || echo nodejs ;;
  esac
}

toolchain_for() {
  case $1 in
    aarch64) echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-aarch64.cmake" ;;
    i686) echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-i686.cmake" ;;
    mingw) echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-mingw-w64.cmake" ;;
    wasm) echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-emscripten.cmake" ;;
  esac
}

folder_for() { [ "$1" = nofma ] && echo "$out/native" || echo "$out/$1"; }

# run_program TARGET PROGRAM ARGS...: runs a built program of the target.
run_program() {
  local target=$1 program=$2
  shift 2
  local dir
  dir=$(folder_for "$target")/bin
  case $target in
    native) "$dir/$program" "$@" ;;
    nofma) GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4,-AVX "$dir/$program" "$@" ;;
    aarch64) qemu-aarch64-static "$dir/$program" "$@" ;;
    i686) "$dir/$program" "$@" ;;
    mingw) WINEPREFIX=$out/mingw/wineprefix WINEDEBUG=-all wine "$dir/$program.exe" "$@" ;;
    wasm) node --no-experimental-fetch "$dir/$program.js" "$@" ;;
  esac
}

build_target() {
  local target=$1 dir
  dir=$(folder_for "$target")
  [ "$target" = nofma ] && return 0 # the native build, run differently
  # shellcheck disable=SC2046
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_CORE_ONLY=ON \
        $(toolchain_for "$target") > "$dir.configure.log" 2>&1 &&
    cmake --build "$dir" -j "$jobs" > "$dir.build.log" 2>&1
}

declare -A result
declare -A extra
failed=0
skipped=0
# Native first: the others are compared with it.
ordered=()
for t in "${targets[@]}"; do [ "$t" = native ] && ordered+=(native); done
for t in "${targets[@]}"; do [ "$t" != native ] && ordered+=("$t"); done
if [[ " ${ordered[*]} " != *" native "* ]]; then
  ordered=(native "${ordered[@]}")
fi

for target in "${ordered[@]}"; do
  missing=$(tools_for "$target" | tr '\n' ' ')
  if [ -n "$missing" ]; then
    echo "cross-check: SKIP $target: missing $missing(scripts/install-deps.sh --tests installs them)"
    for s in "${scenarios[@]}"; do result[$target,${s%%|*}]=SKIP; done
    extra[$target]="SKIP"
    skipped=1
    continue
  fi
  [ "$target" != nofma ] && echo "cross-check: building $target"
  if ! build_target "$target"; then
    echo "cross-check: $target failed to build; see $(folder_for "$target").build.log"
    for s in "${scenarios[@]}"; do result[$target,${s%%|*}]=NO-BUILD; done
    extra[$target]="NO-BUILD"
    failed=1
    continue
  fi
  if [ "$target" = mingw ]; then
    WINEPREFIX=$out/mingw/wineprefix WINEDEBUG=-all wineboot -i > /dev/null 2>&1
  fi
  start=$(date +%s)
  for s in "${scenarios[@]}"; do
    name=${s%%|*}
    args=${s#*|}
    file=$out/worlds/$target-$name.sim
    rm -f "$file"
    # shellcheck disable=SC2086
    if [ "${args%% *}" = human ]; then
      run_program "$target" portable_checks $args "$file" > /dev/null 2> "$out/worlds/$target-$name.err"
    else
      run_program "$target" quorvel-sim $args --save "$file" > /dev/null 2> "$out/worlds/$target-$name.err"
    fi
    status=$?
    # wine's own server may drop a client now and then ("wine client error"):
    # that is the emulator failing, not the program; the run is tried again.
    if [ $status -ne 0 ] && [ "$target" = mingw ] && grep -q "wine client error" "$out/worlds/$target-$name.err"; then
      # shellcheck disable=SC2086
      if [ "${args%% *}" = human ]; then
        run_program "$target" portable_checks $args "$file" > /dev/null 2> "$out/worlds/$target-$name.err"
      else
        run_program "$target" quorvel-sim $args --save "$file" > /dev/null 2> "$out/worlds/$target-$name.err"
      fi
      status=$?
    fi
    if [ $status -ne 0 ] || [ ! -s "$file" ]; then
      result[$target,$name]="FAILED($status)"
      failed=1
    elif [ "$target" = native ]; then
      result[$target,$name]=reference
    elif cmp -s "$file" "$out/worlds/native-$name.sim"; then
      result[$target,$name]=equal
    else
      result[$target,$name]=DIFFERENT
      failed=1
    fi
  done
  # The functions' digest and the pool.
  digest=$(run_program "$target" portable_checks trig 100000 2>&1 | tr -d '\r')
  if [ "$target" = native ]; then
    native_digest=$digest
    note="trig digest taken"
  elif [ "$digest" = "${native_digest:-}" ]; then
    note="trig equal"
  else
    note="trig DIFFERENT"
    failed=1
  fi
  if run_program "$target" portable_checks pool 100 > /dev/null 2> "$out/worlds/$target-pool.err"; then
    note="$note, pool ok"
  else
    note="$note, pool FAILED"
    failed=1
  fi
  extra[$target]="$note, $(($(date +%s) - start)) s"
  if [ "$target" = mingw ]; then
    WINEPREFIX=$out/mingw/wineprefix wineserver -k > /dev/null 2>&1
  fi
done

printf '\n| target |'
for s in "${scenarios[@]}"; do printf ' %s |' "${s%%|*}"; done
printf ' functions and pool |\n|---|'
for s in "${scenarios[@]}"; do printf -- '---|'; done
printf -- '---|\n'
for target in "${ordered[@]}"; do
  printf '| %s |' "$target"
  for s in "${scenarios[@]}"; do printf ' %s |' "${result[$target,${s%%|*}]}"; done
  printf ' %s |\n' "${extra[$target]}"
done
if [ $failed -ne 0 ]; then
  echo "cross-check: FAILED"
  exit 1
fi
if [ $skipped -ne 0 ]; then
  echo "cross-check: no differences, but some targets were SKIPPED"
  exit 77
fi
echo "cross-check: every target gave the same worlds"
