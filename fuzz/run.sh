#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR/fuzz (each [lumora_]NAME_fuzzer found there) for a
# share of the given seconds, so a new target needs no change here. Seeds come from:
#   - what lumora_fuzz_seeds makes from the program's own data (BUILD_DIR/fuzz/lumora_fuzz_seeds);
#   - fuzz/seeds/NAME/, when it exists;
#   - the folders listed in fuzz/NAME.seeds (one path per line, relative to the repository),
#     where the fixtures and the regression inputs of the normal suite live.
# fuzz/NAME.dict is passed as the dictionary when it exists. Exits non-zero when a target finds
# a crash, a hang, a leak or an oversized allocation; findings are kept under
# BUILD_DIR/fuzz-findings/NAME/ so they can become fixtures of the normal suite.
#
#   bash fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")

mapfile -t fuzzers < <(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x -name '*_fuzzer' 2>/dev/null | sort)
if [ "${#fuzzers[@]}" -eq 0 ]; then
  echo "fuzz/run.sh: no fuzz targets in $build/fuzz (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
  exit 2
fi
share=$((seconds / ${#fuzzers[@]}))
if [ "$share" -lt 1 ]; then
  share=1
fi

# New inputs go to a scratch directory, never into the checked-in seeds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -x "$build/fuzz/lumora_fuzz_seeds" ]; then
  "$build/fuzz/lumora_fuzz_seeds" "$work/made" || {
    echo "fuzz/run.sh: making the seeds failed" >&2
    exit 1
  }
fi

failed=()
for fuzzer in "${fuzzers[@]}"; do
  base=$(basename "$fuzzer")
  name=${base#lumora_}
  name=${name%_fuzzer}
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  seeds=()
  for dir in "$work/made/$name" "$here/seeds/$name"; do
    [ -d "$dir" ] && seeds+=("$dir")
  done
  if [ -f "$here/$name.seeds" ]; then
    while IFS= read -r line; do
      [ -n "$line" ] && [ -d "$repo/$line" ] && seeds+=("$repo/$line")
    done <"$here/$name.seeds"
  fi
  options=(-max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512
           -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/$name/findings/")
  [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")

  echo "fuzz/run.sh: $name for ${share}s"
  status=0
  # The outer timeout only catches a fuzzer that fails to stop by itself.
  timeout --kill-after=30 $((share + 120)) "$fuzzer" "${options[@]}" \
    "$work/$name/corpus" "${seeds[@]}" >"$work/$name/log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units' "$work/$name/log" | sed "s/^/  /" || true
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$name/findings")" ]; then
    mkdir -p "$build/fuzz-findings/$name"
    cp -r "$work/$name/findings/." "$build/fuzz-findings/$name/" 2>/dev/null || true
    tail -n 40 "$work/$name/log" >&2
    echo "fuzz/run.sh: $name failed (status $status); findings kept in $build/fuzz-findings/$name/" >&2
    failed+=("$name")
  fi
done

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzz/run.sh: findings in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz/run.sh: ${#fuzzers[@]} targets, no findings in ${share}s each"
