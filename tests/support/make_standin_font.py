#!/usr/bin/python3
"""Builds a stand-in for the legacy display font "AdarshaLipiNormal" from Lohit Bengali outlines.

Every byte 0x20-0xFF draws its own glyph: glyph id = byte - 0x1F (0x20 is the space glyph, every
other byte a distinct non-empty Bengali outline). The post table has no glyph names, so FreeType
cannot invent a Unicode cmap from them. The cmap comes in one of the flavours legacy fonts ship:

  unicode     only (3,1), keyed by the code page 1252 code point; the five bytes the code page
              leaves undefined are not mapped
  symbol      only (3,0), keyed by U+F000 + byte
  symbol-mac  (1,0) Mac Roman plus (3,0) at U+F000 + byte, as old font tools wrote them
  symbol-direct  only (3,0), keyed by the bare byte
  unusable    only (3,1), keyed by U+0980 + (byte - 0x20): no code page character is mapped,
              so the display font cannot be fixed

Usage: make_standin_font.py FLAVOUR OUTPUT.ttf
Writes OUTPUT.ttf and OUTPUT.json ({"0x41": 34, ...}: byte to glyph id, bytes the cmap maps).
Run with /usr/bin/python3 (python3-fonttools).
"""

import json
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

SOURCE = "/usr/share/fonts/truetype/lohit-bengali/Lohit-Bengali.ttf"
FAMILY = "AdarshaLipiNormal"
FLAVOURS = ("unicode", "symbol", "symbol-mac", "symbol-direct", "unusable")
BYTES = range(0x20, 0x100)
UNDEFINED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def glyph_name(byte):
    return "space" if byte == 0x20 else "b%02X" % byte


def pick_outlines(src):
    """223 simple glyphs with distinct outlines, Bengali letters first."""
    glyf = src["glyf"]
    bengali = {name for code, name in src.getBestCmap().items() if 0x0980 <= code <= 0x09FF}
    order = src.getGlyphOrder()
    ranked = [n for n in order if n in bengali] + [n for n in order if n not in bengali]
    seen, picked = set(), []
    for name in ranked:
        g = glyf[name]
        if g.isComposite() or g.numberOfContours <= 0:
            continue
        g.expand(glyf)
        key = g.compile(glyf)
        if key in seen:
            continue
        seen.add(key)
        picked.append(name)
        if len(picked) == len(BYTES) - 1:
            return picked
    raise SystemExit("not enough distinct outlines in " + SOURCE)


def cp1252_char(byte):
    if byte in UNDEFINED:
        return None
    return bytes([byte]).decode("cp1252")


def subtable(fmt, platform, encoding, mapping):
    st = CmapSubtable.newSubtable(fmt)
    st.platformID, st.platEncID, st.language = platform, encoding, 0
    st.cmap = mapping
    return st


def mac_roman_map():
    # Old tools keyed the Mac cmap by character: Mac byte m shows the glyph of the code page
    # 1252 byte holding the same character (Mac 0xE8 "Ë" -> glyph of 0xCB).
    mapping = {}
    for m in BYTES:
        ch = bytes([m]).decode("mac_roman")
        try:
            b = ch.encode("cp1252")[0]
        except UnicodeEncodeError:
            continue
        if b in BYTES:
            mapping[m] = glyph_name(b)
    return mapping


def build(flavour, out_path):
    src = TTFont(SOURCE)
    names = [".notdef"] + [glyph_name(b) for b in BYTES]
    outlines = pick_outlines(src)

    glyf, hmtx = src["glyf"], src["hmtx"]
    glyphs = {".notdef": glyf[".notdef"], "space": glyf["space"]}
    metrics = {".notdef": hmtx[".notdef"], "space": hmtx["space"]}
    for b, outline in zip(BYTES[1:], outlines):
        glyphs[glyph_name(b)] = glyf[outline]
        metrics[glyph_name(b)] = hmtx[outline]
    for g in glyphs.values():
        if hasattr(g, "program"):
            g.program.fromBytecode(b"")  # the source's hinting refers to tables we drop

    symbol = {0xF000 + b: glyph_name(b) for b in BYTES}
    if flavour == "unicode":
        mapped = [b for b in BYTES if b not in UNDEFINED]
        tables = [subtable(4, 3, 1, {ord(cp1252_char(b)): glyph_name(b) for b in mapped})]
    elif flavour == "symbol":
        mapped = list(BYTES)
        tables = [subtable(4, 3, 0, symbol)]
    elif flavour == "symbol-mac":
        mapped = list(BYTES)
        tables = [subtable(0, 1, 0, mac_roman_map()), subtable(4, 3, 0, symbol)]
    elif flavour == "symbol-direct":
        mapped = list(BYTES)
        tables = [subtable(4, 3, 0, {b: glyph_name(b) for b in BYTES})]
    else:
        mapped = []
        tables = [subtable(4, 3, 1, {0x0980 + b - 0x20: glyph_name(b) for b in BYTES})]

    upm = src["head"].unitsPerEm
    fb = FontBuilder(upm, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({})
    fb.font["cmap"].tables = tables
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    hhea = src["hhea"]
    fb.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent)
    fb.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": FAMILY + " stand-in " + flavour,
        "fullName": FAMILY,
        "psName": FAMILY,
        "version": "Version 1.000",
    })
    os2 = {"usWeightClass": 400, "fsSelection": 0x40,
           "sTypoAscender": hhea.ascent, "sTypoDescender": hhea.descent,
           "usWinAscent": hhea.ascent, "usWinDescent": -hhea.descent}
    if flavour.startswith("symbol"):
        os2["ulCodePageRange1"] = 1 << 31  # symbol character set
        os2["ulUnicodeRange1"] = 0
    fb.setupOS2(**os2)
    fb.setupPost(keepGlyphNames=False)
    fb.save(out_path)

    # The tests rely on glyph id = byte - 0x1F; check what was written, not what was meant.
    check = TTFont(out_path)
    order, written = check.getGlyphOrder(), check["glyf"]
    for b in BYTES:
        want = glyphs[glyph_name(b)].compile(fb.font["glyf"])
        if written[order[b - 0x1F]].compile(written) != want:
            raise SystemExit("glyph order broken at byte 0x%02X" % b)
    json_path = out_path[:-4] + ".json" if out_path.endswith(".ttf") else out_path + ".json"
    with open(json_path, "w") as f:
        json.dump({"0x%02X" % b: b - 0x1F for b in mapped}, f, indent=0, sort_keys=True)


def main(argv):
    if len(argv) != 3 or argv[1] not in FLAVOURS:
        sys.stderr.write("usage: make_standin_font.py {%s} OUTPUT.ttf\n" % "|".join(FLAVOURS))
        return 2
    build(argv[1], argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
