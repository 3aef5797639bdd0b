#include "editor/code_page_fallback.h"

#include "codepage/cp1252.h"
#include "editor/stored_text.h"
#include "fonts/display_font.h"
#include "rtf/text_format.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <bitset>

namespace {

// Marks the layout formats this class gives, apart from any other (an input method's).
constexpr int FallbackMark = QTextFormat::UserProperty + 0x51;

// The characters of the code page, by UTF-16 unit: a test per character of a whole document.
using CharSet = std::bitset<0x10000>;
const CharSet &codePageChars()
{
    static const CharSet chars = [] {
        CharSet s;
        for (int b = 0; b < 256; ++b)
            s.set(cp1252::toUnicode(static_cast<unsigned char>(b)).unicode());
        return s;
    }();
    return chars;
}

bool needsOtherFont(const CharSet &codePage, QChar ch)
{
    return !codePage[ch.unicode()] && ch != QChar::LineSeparator && ch != QChar::ParagraphSeparator
           && ch != QChar::ObjectReplacementCharacter;
}

QTextCharFormat fallbackFormat()
{
    // The desktop's ordinary font, which, like every Qt text, takes what it lacks from another.
    QTextCharFormat f;
    f.setFontFamilies(QFontDatabase::systemFont(QFontDatabase::GeneralFont).families());
    f.setProperty(FallbackMark, true);
    return f;
}

} // namespace

void CodePageFallback::install(QTextDocument *doc)
{
    if (doc && !doc->findChild<CodePageFallback *>(QString(), Qt::FindDirectChildrenOnly))
        new CodePageFallback(doc);
}

CodePageFallback::CodePageFallback(QTextDocument *doc) : QObject(doc), m_doc(doc)
{
    connect(doc, &QTextDocument::contentsChange, this,
            [this](int pos, int, int added) { update(pos, pos + added); });
    update(0, doc->characterCount());
}

void CodePageFallback::update(int from, int to)
{
    // Paragraphs wholly inside a change are new, or kept their text: only those holding such
    // text can need (or have) other fonts. The first and last may have lost it.
    const QTextBlock first = m_doc->findBlock(from);
    const QTextBlock last = m_doc->findBlock(std::max(from, to - 1));
    if (!first.isValid())
        return;
    updateBlock(first);
    if (!last.isValid() || last == first)
        return;
    updateBlock(last);
    // The paragraphs between are found from their characters, read where the document keeps
    // them: a file being read is one change of every paragraph, and most hold no such text.
    const CharSet &codePage = codePageChars();
    const int end = last.position();
    int pos = first.position() + first.length();
    while (pos < end) {
        int found = -1;
        storedtext::forEachSpan(*m_doc, pos, end, [&](const QChar *text, int at, int length) {
            for (int i = 0; i < length; ++i) {
                if (needsOtherFont(codePage, text[i])) {
                    found = at + i;
                    return false;
                }
            }
            return true;
        });
        if (found < 0)
            break;
        const QTextBlock b = m_doc->findBlock(found);
        updateBlock(b);
        pos = b.position() + b.length();
    }
}

void CodePageFallback::updateBlock(const QTextBlock &block)
{
    static const QString display = QString::fromLatin1(DisplayFont::Family);
    const QString defaultFamily = m_doc->defaultFont().family();
    const CharSet &codePage = codePageChars();
    QList<QTextLayout::FormatRange> wanted;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString family = textformat::family(fragment.charFormat());
        if ((family.isEmpty() ? defaultFamily : family).compare(display, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = fragment.text();
        const int offset = fragment.position() - block.position();
        for (int i = 0; i < text.size();) {
            if (!needsOtherFont(codePage, text.at(i))) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < text.size() && needsOtherFont(codePage, text.at(i)))
                ++i;
            if (!wanted.isEmpty() && wanted.last().start + wanted.last().length == offset + start)
                wanted.last().length += i - start;
            else
                wanted.append({offset + start, i - start, fallbackFormat()});
        }
    }
    QTextLayout *layout = block.layout();
    const QList<QTextLayout::FormatRange> current = layout->formats();
    QList<QTextLayout::FormatRange> formats;
    for (const QTextLayout::FormatRange &r : current)
        if (!r.format.hasProperty(FallbackMark))
            formats.append(r);
    formats += wanted;
    if (formats == current)
        return;
    layout->setFormats(formats);
    m_doc->markContentsDirty(block.position(), block.length());
}
