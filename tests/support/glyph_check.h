#pragma once

// Which glyphs, from which font, Qt really draws for each character: the check behind every
// display font test. Glyph id 0 is the font's box.

#include <QFont>
#include <QList>
#include <QString>

class QTextBlock;

namespace glyphcheck {

struct GlyphUse
{
    QString family; // QGlyphRun::rawFont().familyName(): the font the glyph came from
    quint32 glyph = 0;

    friend bool operator==(const GlyphUse &, const GlyphUse &) = default;
};

// Per character (UTF-16 unit) the glyphs drawn for it; empty when Qt hides the character.
using CharGlyphs = QList<GlyphUse>;

// `text` laid out on one line in `font`.
QList<CharGlyphs> glyphIdsFor(const QString &text, const QFont &font);

// A block of a document with a layout (QTextEdit's, or any after documentLayout()), laid out
// here if it is not yet: one entry per character of the block's text.
QList<CharGlyphs> glyphIdsFor(const QTextBlock &block);

// "AdarshaLipiNormal#34 + Noto Sans#0", for failure messages.
QString describe(const CharGlyphs &glyphs);

} // namespace glyphcheck
