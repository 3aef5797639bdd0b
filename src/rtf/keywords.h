#pragma once

#include <string_view>

namespace rtf {

// Control words the reader acts on. Everything else is ignored.
enum class Kw {
    Unknown,
    // Destinations
    FontTable, ColourTable, Pict, Pn, PnText, ShpPict, Field, FldRslt, Upr, SkipDest,
    OffsetTwips,
    // Document
    Deff, Uc, U, Bin,
    // Font and colour tables
    F, FCharset, Red, Green, Blue,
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
