#!/usr/bin/env bash
# Starts the designer, first installing what a fresh Debian 12 machine is missing and building
# only the designer and lumora-cli, optimised, in build/app (the tests are scripts/test.sh's).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Said before anything is installed or built, so that nobody waits for a window that cannot open.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "lumora: the designer needs a graphical desktop (no display found); lumora-cli works without one: cmake --preset app && cmake --build --preset app, then ./build/app/src/lumora-cli/lumora-cli --help" >&2
  exit 2
fi
bash scripts/setup.sh
# Ninja re-runs CMake by itself when a CMakeLists.txt changes; configuring again every start
# would cost seconds for nothing.
[ -f build/app/build.ninja ] || cmake --preset app
cmake --build --preset app
exec ./build/app/src/lumora/lumora "$@"
