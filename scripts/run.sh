#!/usr/bin/env bash
# Sets up, builds and starts MeloMK on the default data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "${MMK_BUILD_DIR:-$root/build}/bin/MeloMK" "$@"
