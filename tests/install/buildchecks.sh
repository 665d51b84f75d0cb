#!/usr/bin/env bash
# The build's own guards: configure stops on a unit apart that does not
# exist, and the package check refuses a file that names the build folder
# or the source tree.
#   buildchecks.sh SOURCE-FOLDER
set -euo pipefail
src=$(cd "${1:?source folder}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/olvar-buildchecks-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "buildchecks.sh: $*" >&2; exit 1; }

probe() {  # probe UNIT: configures the probe project, prints its output
  cmake -S "$src/tests/install/unit-apart" -B "$work/probe-$2" -G Ninja -DOLVAR_ROOT="$src" -DPROBE_UNIT="$1" 2>&1
}
# The probe's CMAKE_SOURCE_DIR is its own folder: its CMakeLists.txt is there.
probe CMakeLists.txt present >/dev/null || fail "configure refused a unit that exists"
out=$(probe no/such/unit.cpp missing) && fail "configure went on past a missing unit"
grep -qF "olvar_unit_apart: no/such/unit.cpp does not exist" <<<"$out" || fail "no clear reason: $out"

mkdir -p "$work/tree/usr/lib" "$work/build"
printf 'plain\n' >"$work/tree/usr/lib/clean"
bash "$src/scripts/package.sh" --check-paths "$work/tree" "$work/build" || fail "a clean tree was refused"
for named in "$src/base/lib/x.cpp" "$work/build/Unity/unity_1_cxx.cxx"; do
  printf 'assert at %s:12\0' "$named" >"$work/tree/usr/lib/named"
  bash "$src/scripts/package.sh" --check-paths "$work/tree" "$work/build" 2>/dev/null && fail "a file naming $named passed"
done
echo "buildchecks.sh: ok"
