#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format (see .clang-format) makes of it;
# `clang-format -i FILE` fixes the files it names.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' -t sources < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' -t sources < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if ((${#sources[@]} == 0)); then
  echo "check-format: no C++ sources found" >&2
  exit 2
fi
clang-format --dry-run -Werror "${sources[@]}"
echo "check-format: ${#sources[@]} files formatted as .clang-format says"
