#!/usr/bin/env bash
# Rebuilds the converted files of this corpus from sources/ with the programs installed here,
# and records what pandoc and LibreOffice themselves read from every file of the corpus
# (<file>.pandoc.txt, <file>.soffice.txt), so the interop test can compare without them.
# The richedit-*.rtf files are written by hand and are not rebuilt.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="-env:UserInstallation=file://$work/profile"

for src in sources/*.html; do
  name=$(basename "$src" .html)
  [ "$name" = picture-file ] && continue
  pandoc -s -f html -t rtf --resource-path=sources "$src" -o "pandoc-$name.rtf"
  abiword --to=rtf --to-name="abiword-$name.rtf" "$src"
  soffice --headless "$profile" --infilter="HTML (StarWriter)" --convert-to rtf \
    --outdir "$work/lo" "$src" >/dev/null 2>&1
  cp "$work/lo/$name.rtf" "libreoffice-$name.rtf"
done

# What the peers read. LibreOffice names its output after the input, so one folder per file.
for f in *.rtf; do
  pandoc -f rtf -t plain --wrap=none "$f" -o "$f.pandoc.txt"
  soffice --headless "$profile" --convert-to "txt:Text (encoded):UTF8" \
    --outdir "$work/txt-$f" "$f" >/dev/null 2>&1
  cp "$work/txt-$f/${f%.rtf}.txt" "$f.soffice.txt"
done
