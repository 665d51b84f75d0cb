#!/usr/bin/env bash
# Builds the Debian package and checks what is in it:
#   scripts/package.sh            configures and builds build-release (Release,
#                                 no tests) and packages it
#   scripts/package.sh DIR        packages the build folder DIR as it is
# The package lands in DIR/package/olvar_<version>_<arch>.deb. The check
# fails when the module, the host tool, the header or an integrator's file
# (pkg-config, CMake package, manual pages, VERSION, NEWS) is missing, or when a
# test program, a static library, the build folder's or the source tree's
# path is in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "package.sh: $*" >&2; exit 1; }
# No file of the package names the build folder or the source tree.
#   scripts/package.sh --check-paths TREE BUILD   checks an unpacked tree alone
check_paths() {
  local tree=$1 dir
  for dir in "$2" "$root"; do
    if grep -rlF "$dir/" "$tree" >/dev/null; then fail "files naming $dir: $(grep -rlF "$dir/" "$tree" | tr '\n' ' ')"; fi
  done
}
if [ "${1:-}" = --check-paths ]; then
  check_paths "${2:?tree}" "${3:?build folder}"
  exit 0
fi
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  build=$root/build-release
  bash "$root/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DOLVAR_TESTS=OFF
fi

rm -rf "$build/package"
log=$build/package.log
(cd "$build" && cpack -G DEB >"$log" 2>&1) || { cat "$log" >&2; fail "cpack failed"; }
deb=$(ls "$build"/package/olvar_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $build/package"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/lib/olvar/Olvar.hbd ./usr/bin/hbd-host ./usr/include/olvar/hbd.h ./usr/share/doc/olvar/copyright \
  ./usr/share/doc/olvar/INTEGRATION.md ./usr/share/man/man1/hbd-host.1.gz ./usr/share/man/man3/olvar-hbd.3.gz \
  ./usr/lib/olvar/VERSION ./usr/lib/pkgconfig/olvar-hbd.pc ./usr/lib/cmake/OlvarHbd/OlvarHbdConfig.cmake \
  ./usr/share/doc/olvar/NEWS ./usr/share/doc/olvar/examples/host.c; do
  grep -qxF "$f" <<<"$files" || fail "$f is not in the package"
done
bad=$(echo "$files" | grep -E '\.a$|/test_[^/]*$|/bench_[^/]*$|/fuzz_[^/]*$|/expr-eval$|_CPack_Packages|CMakeFiles' || true)
[ -z "$bad" ] || fail "not for an integrator: $bad"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
check_paths "$unpacked" "$build"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libc6' <<<"$depends" || fail "no dependencies computed from the shared libraries: '$depends'"
echo "package.sh: $deb"
dpkg-deb -I "$deb" | sed -n '/^ [A-Z][A-Za-z-]*:/p'
