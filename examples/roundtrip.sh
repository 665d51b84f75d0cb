#!/usr/bin/env bash
# The host's round trip through tools/hbd-host against a built module:
# driver information, a payment order sent into a temporary export folder,
# and a bank statement received as the host's XML (UTF-16LE as the module
# delivers it, plus a UTF-8 copy for reading).
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
host=("$build/hbd-host" --module "$build/Olvar.hbd")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/export" "$work/import"
cp "$here/statement.sta" "$work/import/"
settings="$work/settings.blob"

echo "== info"
"${host[@]}" info

echo "== settings"
# Bank 9 is ČSOB (Czech Republic); Version 2 is MultiCash 3.01.
"${host[@]}" --settings "$settings" set Bank=9 Version=2 ExportPath="$work/export" ImportPath="$work/import" \
  ImportFileExt=STA TrimZeros=A SupportEncoding=A ImportEncoding=1 ExportEncoding=1

echo "== send"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ExportPath="$work/export" send "$here/order.xml"
ls -l "$work/export"

echo "== receive"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ImportFile="$work/import/statement.sta" \
  receive "$work/statement.xml"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ImportFile="$work/import/statement.sta" \
  receive "$work/statement-utf8.xml" --utf8
cat "$work/statement-utf8.xml"
echo
