#!/usr/bin/env bash
# Installs what is missing, builds the module and the host tool, and runs the
# host's round trip on the examples: an order in, files out; a statement in,
# XML out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DOLVAR_TESTS=OFF
bash examples/roundtrip.sh "$root/build-release"
