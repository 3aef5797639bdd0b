#include "support/glyph_check.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace glyphcheck {
namespace {

QList<CharGlyphs> glyphsOf(const QTextLayout &layout, int length)
{
    // Qt 6.4 has no string indexes in QGlyphRun, so ask for one character at a time.
    QList<CharGlyphs> out;
    for (int i = 0; i < length; ++i) {
        CharGlyphs glyphs;
        for (const QGlyphRun &run : layout.glyphRuns(i, 1)) {
            const QString family = run.rawFont().familyName();
            for (quint32 id : run.glyphIndexes())
                glyphs.append({family, id});
        }
        out.append(glyphs);
    }
    return out;
}

} // namespace

QList<CharGlyphs> glyphIdsFor(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();
    return glyphsOf(layout, int(text.size()));
}

QList<CharGlyphs> glyphIdsFor(const QTextBlock &block)
{
    if (!block.layout())
        return {};
    // A layout may leave blocks out of sight unshaped until asked about them.
    block.document()->documentLayout()->blockBoundingRect(block);
    return glyphsOf(*block.layout(), block.length() - 1); // less the block separator
}

QString describe(const CharGlyphs &glyphs)
{
    if (glyphs.isEmpty())
        return QStringLiteral("(nothing drawn)");
    QStringList parts;
    for (const GlyphUse &g : glyphs)
        parts.append(QStringLiteral("%1#%2").arg(g.family).arg(g.glyph));
    return parts.join(QStringLiteral(" + "));
}

} // namespace glyphcheck
