#!/usr/bin/env bash
# Runs fuzz targets of the fuzz tree over their seeds:
#   scripts/fuzz.sh NAME MINUTES     one target (fuzz_NAME or NAME)
#   scripts/fuzz.sh all MINUTES      every target built, one after another
#   scripts/fuzz.sh seeds            every target over its own seeds, each once:
#                                    a change that breaks what a target judges
#                                    shows at once, without a fuzzing run
# Each grows its corpus outside the checkout (OLVAR_FUZZ_CORPUS, by default
# ~/.cache/olvar-fuzz/<name>), starting from fuzz/corpus/<name>; crash inputs
# and the log go to the same place. The fuzz tree is OLVAR_FUZZ_BUILD (by
# default build-fuzz); a target not yet built is built first. Extra
# arguments after MINUTES go to libFuzzer (-max_len=65536, -jobs=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != seeds ] && [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh NAME|all MINUTES [libFuzzer options...] | scripts/fuzz.sh seeds" >&2
  exit 2
fi
what=$1
minutes=${2:-0}
shift $(($# < 2 ? $# : 2))
build=${OLVAR_FUZZ_BUILD:-$root/build-fuzz}
base=${OLVAR_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/olvar-fuzz}
if [ ! -f "$build/build.ninja" ]; then
  echo "no fuzz tree in $build: CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DOLVAR_FUZZ=ON -DOLVAR_TESTS=OFF" >&2
  exit 2
fi
# The caches of fontconfig and pango live until exit by design; the leak
# check's tracer is kept off dynamic TLS it would misread (see test.sh).
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Undefined behaviour stops the run with a stack, as a crash does.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# A target not yet built is built first.
built() {
  [ -x "$build/fuzz_$1" ] || cmake --build "$build" --target "fuzz_$1" -j "${OLVAR_FUZZ_JOBS:-6}"
}

run_one() {
  local name=${1#fuzz_}
  shift
  local exe=$build/fuzz_$name
  built "$name"
  local corpus=$base/$name
  mkdir -p "$corpus"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "== fuzz_$name: $minutes min, corpus $corpus" >&2
  # The scratch folders the targets make are their own; run from the
  # corpus so nothing lands in the checkout.
  local rc=0
  (cd "$corpus" &&
    "$exe" -max_total_time=$((minutes * 60)) -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$corpus/" "$@" "$corpus" "${seeds[@]}") >"$corpus/last.log" 2>&1 || rc=$?
  grep -E '^#[0-9]+.*(INITED|DONE)|ERROR|SUMMARY|stat::(number_of_executed_units|average_exec_per_sec|peak_rss)|Test unit written' \
    "$corpus/last.log" >&2 || true
  [ $rc -eq 0 ] || echo "fuzz_$name failed ($rc): $corpus/last.log" >&2
  return $rc
}

# Each seed file run once, as libFuzzer runs inputs named one by one.
replay_one() {
  local name=${1#fuzz_}
  local exe=$build/fuzz_$name
  built "$name"
  local files=()
  [ -d "$root/fuzz/corpus/$name" ] && mapfile -t files < <(find "$root/fuzz/corpus/$name" -type f | sort)
  [ ${#files[@]} -gt 0 ] || { echo "fuzz_$name: no seeds" >&2; return 0; }
  local scratch rc=0
  scratch=$(mktemp -d)
  (cd "$scratch" && "$exe" -timeout=25 -rss_limit_mb=2560 "${files[@]}") >"$scratch/log" 2>&1 || rc=$?
  if [ $rc -eq 0 ]; then
    echo "fuzz_$name: ${#files[@]} seeds" >&2
  else
    grep -E 'Running:|ERROR|SUMMARY|runtime error' "$scratch/log" | tail -n 4 >&2
    echo "fuzz_$name failed ($rc) on its seeds" >&2
  fi
  rm -rf "$scratch"
  return $rc
}

if [ "$what" = seeds ]; then
  status=0
  for src in "$root"/fuzz/fuzz_*.cpp; do
    replay_one "$(basename "$src" .cpp)" || status=1
  done
  exit $status
fi

if [ "$what" = all ]; then
  status=0
  for src in "$root"/fuzz/fuzz_*.cpp; do
    n=$(basename "$src" .cpp)
    run_one "$n" "$@" || status=1
  done
  exit $status
fi
run_one "$what" "$@"
