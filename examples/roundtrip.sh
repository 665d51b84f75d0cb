#!/usr/bin/env bash
# The host's round trip through tools/hbd-host against a built module:
# driver information, a payment order sent into a temporary export folder
# as the bank of its company takes it (domestic .SKI, foreign .SKA, SEPA
# pain.001 .XML), and a Tatra banka MT940 statement received as the host's
# XML (UTF-16LE as the module delivers it, plus a UTF-8 copy for reading).
# Everything the run writes stays in the folder it prints at the end, to be
# opened afterwards.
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
cp "$here/statement-tatra.sta" "$work/import/"
# A bank takes no order due in the past: the example's dates move to next week.
due=$(date -d '+7 days' +%Y%m%d)
sed -E "s|<DueDate>[0-9]{8}</DueDate>|<DueDate>$due</DueDate>|" "$here/order.xml" > "$work/order.xml"
settings="$work/settings.blob"

echo "== info"
"${host[@]}" info

echo "== settings"
# The order's company banks at Tatra banka: Bank 35, its MultiCash version
# 3.01 (Version 2); SEPA payments to the EU go into a pain.001 file
# (SEPAOrderMode 2), the domestic row into the .SKI file, the dollar
# payment into the foreign .SKA file.
"${host[@]}" --settings "$settings" set Bank=35 Version=2 SEPAOrderMode=2 SEPAExportFileExt=XML \
  ExportPath="$work/export" ImportPath="$work/import" \
  ImportFileExt=STA TrimZeros=A SupportEncoding=A ImportEncoding=1 ExportEncoding=1

echo "== send"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ExportPath="$work/export" send "$work/order.xml"
ls -l "$work/export"

echo "== receive"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ImportFile="$work/import/statement-tatra.sta" \
  receive "$work/statement.xml"
"${host[@]}" --settings "$settings" --prop RunVisual=N --prop ImportFile="$work/import/statement-tatra.sta" \
  receive "$work/statement-utf8.xml" --utf8
cat "$work/statement-utf8.xml"
echo
echo "== files of this run (order, settings, export, import, statement XML): $work"
