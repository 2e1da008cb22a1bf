#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Lumora and runs every test: the format check, the
# normal suite, the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer, a short
# fuzz run, the release build with every benchmark run once briefly and the Debian package, so
# that none of them can rot unseen.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

echo "== format"
bash scripts/check-format.sh

echo "== build and test (dev)"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

echo "== build and test (asan + ubsan)"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz (bounded)"
  cmake --preset fuzz
  cmake --build --preset fuzz
  bash fuzz/run.sh build/fuzz "${LUMORA_FUZZ_SECONDS:-60}"
fi
echo "== release build and benchmarks (brief)"
# Warnings fail here too, in a tree of its own: a user's build/release only shows them.
cmake --preset release-check
cmake --build --preset release-check
for bench in build/release-check/bench/lumora_*_bench; do
  echo "-- $bench"
  "$bench" --benchmark_min_time=0.05
done

echo "== Debian package"
rm -f build/release-check/lumora_*.deb
cmake --build --preset release-check --target package
bash scripts/check-package.sh build/release-check/lumora_*_amd64.deb
echo "All test stages passed."
