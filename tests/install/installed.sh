#!/usr/bin/env bash
# The installed module, as an integrator gets it: installs the build into a
# temporary prefix, checks what is there (and what must not be), that the
# module exports exactly the names of its version script, and runs the
# host's round trip with the installed host tool, module and examples.
#   installed.sh BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
src=$(cd "${2:?source folder}" && pwd)
stage=$(mktemp -d "${TMPDIR:-/tmp}/olvar-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
prefix=$stage/usr
fail() { echo "installed.sh: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in lib/olvar/Olvar.hbd bin/hbd-host include/olvar/hbd.h lib/olvar/Styles/default.acl lib/olvar/fonts/fonts.conf \
  share/doc/olvar/README.md share/doc/olvar/INTEGRATION.md share/doc/olvar/copyright \
  share/doc/olvar/examples/roundtrip.sh share/man/man1/hbd-host.1.gz share/man/man3/olvar-hbd.3.gz \
  share/doc/olvar/NEWS share/doc/olvar/examples/host.c lib/olvar/VERSION lib/pkgconfig/olvar-hbd.pc \
  lib/cmake/OlvarHbd/OlvarHbdConfig.cmake lib/cmake/OlvarHbd/OlvarHbdConfigVersion.cmake; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
strays=$(cd "$prefix" && find . \( -name '*.a' -o -name 'test_*' -o -name 'bench_*' -o -name 'fuzz_*' -o -name 'expr-eval' \) -print)
[ -z "$strays" ] || fail "installed but not for an integrator: $strays"
# The links to the data must stay inside the installation.
for l in Styles fonts; do
  case $(readlink "$prefix/lib/olvar/$l") in /*) fail "lib/olvar/$l links to an absolute path" ;; esac
done
# Nothing installed names the build folder (a sanitizer build names the
# sources of its globals, unity batches among them, and is never shipped).
if [ "${OLVAR_INSTRUMENTED:-0}" != 1 ] && grep -rlF "$build" "$prefix" >/dev/null; then
  fail "these installed files name the build folder: $(grep -rlF "$build" "$prefix" | tr '\n' ' ')"
fi

# Exactly the thirteen names of the version script, nothing more.
want=$(sed -n '/global:/,/local:/p' "$src/drivers/homebank/Olvar/Olvar.map" | grep -o '[A-Za-z_][A-Za-z0-9_]*;' | tr -d ';' | sort)
got=$(nm -D --defined-only "$prefix/lib/olvar/Olvar.hbd" | awk '$2 ~ /^[TtWwiDdBb]$/ {print $3}' | sed 's/@.*//' | sort -u)
[ "$(echo "$want" | wc -l)" = 13 ] || fail "the version script does not name thirteen exports"
[ "$want" = "$got" ] || fail "the module exports $(echo $got) instead of $(echo $want)"

# The installed host finds the installed module by itself.
info=$("$prefix/bin/hbd-host" info)
grep -qx 'DriverName: MultiCash' <<<"$info" || fail "hbd-host info: $info"
grep -qx 'DriverID: {0D1750A6-0F7A-4D11-BC08-B9A2D4CBD609}' <<<"$info" || fail "hbd-host info: $info"

# The round trip of the installed example against the installed files.
out=$(TMPDIR=$stage bash "$prefix/share/doc/olvar/examples/roundtrip.sh" --prefix "$prefix" 2>&1) ||
  fail "the round trip failed: $out"
grep -q 'SendPaymentOrder: true' <<<"$out" || fail "no order written: $out"
grep -q '<KVOR-VQ-BankStatement' <<<"$out" || fail "no statement received: $out"
# A C host built as an integrator builds it: the flags from pkg-config of
# the installed tree, the module's path from its variable; run on the
# installed examples.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --modversion olvar-hbd)" = "$(cat "$prefix/lib/olvar/VERSION")" ] || fail "pkg-config and VERSION differ"
module=$(pkg-config --variable=module olvar-hbd)
[ "$(readlink -f "$module")" = "$(readlink -f "$prefix/lib/olvar/Olvar.hbd")" ] || fail "pkg-config names $module"
cc -std=c11 -Wall -Wextra -Werror $(pkg-config --cflags olvar-hbd) "$prefix/share/doc/olvar/examples/host.c" \
  $(pkg-config --libs olvar-hbd) -o "$stage/host" || fail "examples/host.c does not build with pkg-config"
mkdir -p "$stage/host-out"
sed -E "s|<DueDate>[0-9]{8}</DueDate>|<DueDate>$(date -d '+7 days' +%Y%m%d)</DueDate>|" \
  "$prefix/share/doc/olvar/examples/order.xml" > "$stage/order.xml"
# (An instrumented module needs the sanitizers' runtime the plain C
# program lacks: that build checks the C host through its own test.)
[ "${OLVAR_INSTRUMENTED:-0}" = 1 ] || out=$("$stage/host" "$module" "$stage/order.xml" \
  "$prefix/share/doc/olvar/examples/statement-tatra.sta" "$stage/host-out" "$stage/host-statement.xml" 2>&1) ||
  fail "the C host failed: $out"
# find_package(OlvarHbd) from the installed tree.
mkdir -p "$stage/cmake-user"
cat > "$stage/cmake-user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(user C)
find_package(OlvarHbd 24 REQUIRED)
if(NOT EXISTS "${OlvarHbd_MODULE}")
  message(FATAL_ERROR "OlvarHbd_MODULE ${OlvarHbd_MODULE}")
endif()
add_executable(user user.c)
target_link_libraries(user PRIVATE OlvarHbd::hbd)
CMAKE
printf '#include <olvar/hbd.h>\nint main(void) { return 0; }\n' > "$stage/cmake-user/user.c"
cmake -S "$stage/cmake-user" -B "$stage/cmake-user/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
  fail "find_package(OlvarHbd) fails"
cmake --build "$stage/cmake-user/build" >/dev/null || fail "a program with OlvarHbd::hbd does not build"
echo "installed.sh: the installed module, host and examples work"
