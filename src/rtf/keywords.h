#pragma once

#include <string_view>

namespace rtf {

// Control words the reader acts on. Everything else is ignored.
enum class Kw {
    Unknown,
    // Destinations
    FontTable, ColourTable, Pict, Pn, PnText, ShpPict, Field, FldRslt, Upr, SkipDest,
    OffsetTwips, FldInst, PnTxtB, PnTxtA, ListTable, ListOverrideTable, List, ListLevel,
    LevelText, LevelNumbers, ListOverride, Footnote, Annotation, Header, Footer,
    Shape, ShapeInside, ShapeText, ShapeResult,
    // Document
    Deff, Uc, U, Bin, AnsiCpg, Pc, Pca, Mac, FootnoteNumbers, EndnoteNumbers, FtnStart,
    AftnStart,
    // Font and colour tables
    F, FCharset, Cpg, Red, Green, Blue,
    // Lists
    ListId, LevelNfc, LevelStartAt, Ilvl, PnLvl, PnLvlCont, PnStyle, PnStart,
    // Notes
    FtnAlt, ChFtn,
    // Tables
    Trowd, TrLeft, Cellx, Itap, NestCell, NestRow,
    // Character
    Plain, B, I, Ul, UlNone, Strike, Fs, Cf, Up, Dn, Super, Sub, NoSuperSub,
    // Paragraph
    Pard, Ql, Qc, Qr, Qj, Li, Fi, Ls, PnLvlBlt, PnLvlBody, InTable,
    // Breaks and special characters
    Par, Sect, Page, Line, Tab, Cell, Row,
    EmDash, EnDash, LQuote, RQuote, LDblQuote, RDblQuote, Bullet, EnSpace, EmSpace,
    // Pictures
    PngBlip, JpegBlip, DiBitmap, Metafile, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
};

Kw keyword(std::string_view word);

// The ignorable destination holding the exact character offset in twips; \up and \dn only
// hold half-points.
constexpr std::string_view OffsetWord = "qloffset";

} // namespace rtf
