#!/usr/bin/env bash
# The host's round trip through tools/hbd-host against a built module.
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
"$build/hbd-host" --module "$build/Olvar.hbd"
