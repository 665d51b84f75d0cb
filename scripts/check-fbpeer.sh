#!/usr/bin/env bash
# check-fbpeer.sh <build tree>: on CI, fails unless the Firebird peer's tests
# are in the tree and ran (a peer that did not open shows as skipped).
set -euo pipefail
tree=$1
[ "${CI:-}" = true ] || exit 0
root=$(cd "$(dirname "$0")/.." && pwd)
# As the sanitizer tree's tests run (harmless in the other trees).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
out=$(ctest --test-dir "$tree" -L '^dynsql_fbpeer$' --output-on-failure 2>&1) || {
  echo "$out"
  exit 1
}
if ! grep -q 'tests passed, 0 tests failed out of [1-9]' <<<"$out" || grep -q '(Skipped)' <<<"$out"; then
  echo "$out"
  echo "check-fbpeer.sh: the Firebird peer's tests are missing or were skipped in $tree"
  exit 1
fi
