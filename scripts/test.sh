#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   the normal build, then the AddressSanitizer/UBSan build, then the
#   ThreadSanitizer build of the locking, task-library, threaded-answer and threaded-reading tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
jobs=$(nproc)

bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"
# libcrypto is not instrumented: its reads of freed memory show only under valgrind.
if command -v valgrind >/dev/null 2>&1; then
  OLVAR_TEST=1 valgrind -q --error-exitcode=1 --leak-check=no build/test_crypto --gtest_brief=1
fi

if [ "${OLVAR_SKIP_SANITIZERS:-0}" != 1 ]; then
  bash scripts/build.sh build-asan -DOLVAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
  if ls tests | grep -q '^collections$'; then
    # Only the locking, task and threaded tests run under ThreadSanitizer: build just them.
    cmake -S "$root" -B "$root/build-tsan" -G Ninja -DOLVAR_TSAN=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build "$root/build-tsan" -j "$jobs" --target test_collections test_tasks test_components test_business test_hbd test_sepa test_mt940threads test_camtparallel
    TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -L 'collections|tasks|components|business|hbd|sepa|mt940threads|camtparallel'
  fi
fi
