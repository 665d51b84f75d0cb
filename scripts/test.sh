#!/usr/bin/env bash
# Installs what is missing, checks the layers, builds everything and runs every test:
#   the normal build (package, installed-tree checks, valgrind), then every
#   test program under AddressSanitizer/UBSan, then the
#   ThreadSanitizer build of the locking, task-library, threaded-answer and threaded-reading tests.
# Prints the build and the test time of each configuration, and the total.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
jobs=$(nproc)

start_all=$(date +%s)
times=()
# timed <what> <command...>: runs the command and notes how long it took.
timed() {
  local what=$1 t0 t1
  shift
  t0=$(date +%s)
  "$@"
  t1=$(date +%s)
  times+=("$(printf '%-22s %4d:%02d' "$what" $(((t1 - t0) / 60)) $(((t1 - t0) % 60)))")
  echo "test.sh: $what took $((t1 - t0)) s"
}
report() {
  local t1
  t1=$(date +%s)
  echo "test.sh: times"
  printf '  %s\n' "${times[@]}"
  printf '  %-22s %4d:%02d\n' "total" $(((t1 - start_all) / 60)) $(((t1 - start_all) % 60))
}
trap report EXIT

# Every include points down the layers (docs/ARCHITECTURE.md); the check's own
# tests first, so a broken check cannot pass the tree.
timed "layer check" bash -c 'python3 tests/layers/test_check_layers.py && python3 scripts/check-layers.py'
timed "identifier check" python3 scripts/check-identifiers.py

# Every test program runs once, in the AddressSanitizer/UBSan tree below: it
# checks all the normal tree would and more, at the same optimisation. The
# normal tree builds what ships and the checks of the installed tree, which
# look at paths only an uninstrumented build keeps clean.
# Warnings are errors here: the tree builds clean with both compilers.
werror=(-DOLVAR_WERROR=ON)
if [ "${OLVAR_SKIP_SANITIZERS:-0}" != 1 ]; then normal_opts=(-DOLVAR_TESTS_IN_ALL=OFF); else normal_opts=(); fi
timed "normal build" bash scripts/build.sh build "${werror[@]}" "${normal_opts[@]}"
if [ ${#normal_opts[@]} -eq 0 ]; then
  timed "normal tests" ctest --test-dir build --output-on-failure -j "$jobs"
  bash scripts/check-fbpeer.sh build
else
  timed "installed tree" ctest --test-dir build --output-on-failure -L '^install$'
fi
# The Debian package of the normal build, and what is in it.
timed "package" bash scripts/package.sh build
# libcrypto is not instrumented: its reads of freed memory show only under valgrind.
if command -v valgrind >/dev/null 2>&1; then
  cmake --build build -j "$jobs" --target test_crypto
  timed "valgrind crypto" env OLVAR_TEST=1 valgrind -q --error-exitcode=1 --leak-check=no build/test_crypto --gtest_brief=1
fi

# On CI each tree goes as soon as its tests have run: the machine's disk is
# shared, and the sanitizer tree alone takes some 25 GB.
free_tree() {
  if [ "${CI:-}" = true ]; then rm -rf "$root/$1"; fi
}

if [ "${OLVAR_SKIP_SANITIZERS:-0}" != 1 ]; then
  free_tree build
  # clang builds the instrumented trees in well under half of gcc's time
  # (most of CI's time is those builds), and checks more (calls through
  # mistyped pointers, enumerations out of range); gcc where clang is not
  # installed.
  san_cc=()
  if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then san_cc=(CC=clang CXX=clang++); fi
  timed "asan build" env "${san_cc[@]}" bash scripts/build.sh build-asan "${werror[@]}" -DOLVAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  # intercept_tls_get_addr=0: the sanitizer runtimes of clang up to 16 and
  # gcc up to 13 take a thread's block of dynamic TLS (a dlopen'ed library's,
  # such as the Firebird engine's plugins) that happens to start 16 bytes past
  # a page for a glibc header older than 2.25, read the allocator's own chunk
  # header as its bounds, and the leak check's tracer dies scanning them
  # ("Tracer caught signal 11") after every test has passed. Without the
  # interception those blocks are still reached through each thread's DTV.
  timed "asan tests" env ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:intercept_tls_get_addr=0 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
  bash scripts/check-fbpeer.sh build-asan
  free_tree build-asan
  if [ -d tests/collections ]; then
    # Only the locking, task and threaded tests run under ThreadSanitizer: build just them.
    env "${san_cc[@]}" cmake -S "$root" -B "$root/build-tsan" -G Ninja "${werror[@]}" -DOLVAR_TSAN=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    tsan=(collections tasks workers components business hbd sepa mt940threads camtparallel expr profiler report_printer report_model report_run report_output zcl_dialog_controls cmpl_thread_links cmpl_showgrid)
    timed "tsan build" cmake --build "$root/build-tsan" -j "$jobs" --target "${tsan[@]/#/test_}"
    # Anchored: a label is a pattern, and "profiler" would also pick "profiler_stats".
    labels="^($(IFS='|'; echo "${tsan[*]}"))\$"
    # Two programs at a time, as in the tree above: one alone leaves a core idle
    # while it waits on its own threads.
    timed "tsan tests" env TSAN_OPTIONS="halt_on_error=1 suppressions=$root/scripts/tsan.supp" ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L "$labels"
  fi
fi
