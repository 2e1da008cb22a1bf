#!/usr/bin/env bash
# Rewrites the expected outputs beside each valid fixture design after an intended change to
# code generation or rendering: NAME.spin (generate) and NAME.tiles (render --dump-tiles).
# Usage: scripts/update-golden.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build/dev}/src/lumora-cli/lumora-cli"
[[ -x "$cli" ]] || { echo "no lumora-cli at $cli: build it first" >&2; exit 1; }
for design in "$root"/tests/fixtures/lmd/valid/*.lmd; do
    "$cli" generate "$design" > "${design%.lmd}.spin"
    "$cli" render "$design" --dump-tiles > "${design%.lmd}.tiles"
    echo "rewrote ${design%.lmd}.spin and .tiles"
done
