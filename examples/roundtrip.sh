#!/usr/bin/env bash
# The host's round trip through tools/hbd-host against a built module:
# driver information, a payment order sent into a temporary export folder,
# and a bank statement received as the host's XML (UTF-16LE as the module
# delivers it, plus a UTF-8 copy for reading). Everything the run writes
# stays in the folder it prints at the end, to be opened afterwards.
#   roundtrip.sh BUILD-FOLDER        the module and host of a build
#   roundtrip.sh --prefix PREFIX     an installed module and host
#                                    (PREFIX/bin/hbd-host, PREFIX/lib/olvar/Olvar.hbd)
set -euo pipefail
if [ "${1:-}" = --prefix ]; then
  prefix=${2:?installation prefix}
  host=("$prefix/bin/hbd-host" --module "$prefix/lib/olvar/Olvar.hbd")
else
  build=${1:?build folder or --prefix PREFIX}
  host=("$build/hbd-host" --module "$build/Olvar.hbd")
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/olvar-roundtrip-XXXXXX")
mkdir -p "$work/export" "$work/import"
cp "$here/statement.sta" "$work/import/"
# A bank takes no order due in the past: the example's dates move to next week.
due=$(date -d '+7 days' +%Y%m%d)
sed -E "s|<DueDate>[0-9]{8}</DueDate>|<DueDate>$due</DueDate>|" "$here/order.xml" > "$work/order.xml"
settings="$work/settings.blob"

echo "== info"
"${host[@]}" info

echo "== settings"
# Bank 9 is ČSOB (Czech Republic); Version 2 is MultiCash 3.01.
"${host[@]}" --settings "$settings" set Bank=9 Version=2 ExportPath="$work/export" ImportPath="$work/import" \
  ImportFileExt=STA TrimZeros=A SupportEncoding=A ImportEncoding=1 ExportEncoding=1

echo "== send"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ExportPath="$work/export" send "$work/order.xml"
ls -l "$work/export"

echo "== receive"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ImportFile="$work/import/statement.sta" \
  receive "$work/statement.xml"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ImportFile="$work/import/statement.sta" \
  receive "$work/statement-utf8.xml" --utf8
cat "$work/statement-utf8.xml"
echo
echo "== files of this run (order, settings, export, import, statement XML): $work"
