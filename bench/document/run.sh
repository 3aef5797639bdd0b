#!/usr/bin/env bash
# Reproduces the document-core figures. Usage: bench/document/run.sh [BUILD_DIR]
# Build first in release mode: cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release
set -euo pipefail
B=${1:-build-release}
bench=$B/bench/document/quillora-bench-document
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== undo history after 10 000 single-character edits into a 1 MB document"
"$bench" memory 1000000 10000 2>/dev/null

echo "== one keystroke, instructions per key (callgrind, 20 keys after one warm-up key)"
for size in 1000 5000000; do
  for what in 'RichTextBox::onContentsChange*' '*typeKeys*'; do
    n=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$tmp/cg" \
          --toggle-collect="$what" "$bench" keystroke "$size" 20 2>&1 | sed -n 's/.*Collected : //p')
    echo "size $size  $what  $((n / 20)) per key"
  done
done

echo "== open an RTF document into a document window until it is shown (median of 7)"
"$B/bench/rtf/make-rtf-document" "$tmp/1mb.rtf" 1
"$B/bench/rtf/make-rtf-document" "$tmp/10mb.rtf" 10
for f in 1mb 10mb; do
  for i in 1 2 3 4 5 6 7; do "$bench" open "$tmp/$f.rtf" 2>/dev/null; done | sed -n 's/.* in \([0-9]*\) ms/\1/p' | sort -n | sed -n 4p | sed "s/^/$f: /;s/$/ ms/"
done
