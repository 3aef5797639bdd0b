#!/usr/bin/env bash
# Reproduces the spell-check figures. Usage: bench/tools/run.sh [BUILD_DIR]
# Build first in release mode:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BUILD_TESTS=OFF
#   cmake --build build-release --target spell-bench
set -euo pipefail
B=${1:-build-release}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== Quillora (processor time of the checking thread, median of 7)"
"$B/bench/tools/spell-bench" "$tmp" 7

# hunspell -l lists the misspelt words of its input; user+sys time of the whole process.
cpu() { /usr/bin/time -f "%U %S" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.2f s\n", $1 + $2}'; }
echo "== hunspell -l, en_US (processor time of the process, best of 3)"
: > "$tmp/empty.txt"
for f in empty words line; do
  best=$(for i in 1 2 3; do cpu hunspell -l -d en_US "$tmp/$f.txt"; done | sort -n | head -1)
  echo "$f.txt: $best, $(hunspell -l -d en_US "$tmp/$f.txt" | wc -l) reported"
done
