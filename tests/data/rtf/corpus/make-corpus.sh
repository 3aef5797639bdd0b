#!/usr/bin/env bash
# Rebuilds the converted files of this corpus from sources/ with the programs installed here,
# and records what pandoc and LibreOffice themselves read from every file of the corpus
# (<file>.pandoc.txt, <file>.soffice.txt), for looking at by hand; the interop test runs the
# peers itself. The richedit-*.rtf files are written by hand and are not rebuilt.
#   make-corpus.sh          everything
#   make-corpus.sh NAME...  only the converted files of these sources (without extension)
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="-env:UserInstallation=file://$work/profile"

names=("$@")
if ((${#names[@]} == 0)); then
  for src in sources/*.html sources/*.fodt; do
    n=$(basename "$src"); names+=("${n%.*}")
  done
fi

# LibreOffice starts slowly: one start for every HTML source, one for the others.
html=() other=()
for n in "${names[@]}"; do
  [ "$n" = picture-file ] && continue
  if [ -f "sources/$n.html" ]; then html+=("sources/$n.html"); else other+=("sources/$n.fodt"); fi
done
if ((${#html[@]})); then
  soffice --headless "$profile" --infilter="HTML (StarWriter)" --convert-to rtf \
    --outdir "$work/lo" "${html[@]}" >/dev/null 2>&1
fi
if ((${#other[@]})); then
  soffice --headless "$profile" --convert-to rtf --outdir "$work/lo" "${other[@]}" >/dev/null 2>&1
  # AbiWord reads OpenDocument from the packed form.
  soffice --headless "$profile" --convert-to odt --outdir "$work/odt" "${other[@]}" >/dev/null 2>&1
fi
for n in "${names[@]}"; do
  [ "$n" = picture-file ] && continue
  cp "$work/lo/$n.rtf" "libreoffice-$n.rtf"
  if [ -f "sources/$n.html" ]; then
    pandoc -s -f html -t rtf --resource-path=sources "sources/$n.html" -o "pandoc-$n.rtf"
    abiword --to=rtf --to-name="abiword-$n.rtf" "sources/$n.html"
  else
    abiword --to=rtf --to-name="abiword-$n.rtf" "$work/odt/$n.odt"
  fi
done

# What the peers read. LibreOffice names its output after the input, so one folder per file.
for f in *.rtf; do
  pandoc -f rtf -t plain --wrap=none "$f" -o "$f.pandoc.txt"
done
soffice --headless "$profile" --convert-to "txt:Text (encoded):UTF8" --outdir "$work/txt" ./*.rtf \
  >/dev/null 2>&1
for f in *.rtf; do
  cp "$work/txt/${f%.rtf}.txt" "$f.soffice.txt"
done
