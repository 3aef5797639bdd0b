/*
 * Reads and changes the format of a QTextCursor's selection: character properties run by run,
 * paragraph properties block by block. A reader returns a value only when every run or block
 * agrees, and std::nullopt when they differ. With no selection it returns the cursor's own char
 * format, and the Fallback's color, family and size stand in wherever a run sets none. Setters
 * merge formats through the held cursor copy, so without a selection they change the format the
 * cursor types next. The caller reads that cursor back through cursor().
 */
#include "editor/selection_format.h"

#include "rtf/text_format.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

SelectionFormat::SelectionFormat(const QTextCursor &cursor, Fallback fallback)
    : m_cursor(cursor), m_fallback(std::move(fallback))
{
}

void SelectionFormat::forEachRun(const QTextDocument &doc, int from, int to,
                                 const std::function<bool(int, int, const QTextFragment &)> &visit)
{
    // Fragments lie only inside blocks, so paragraph separators are never visited.
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int fs = std::max(from, fr.position());
            // Each fragment is clipped to [from, to). Example: a fragment at 2 of length 5 with
            // range [4,10) is reported as 4 to 7. A false return from visit ends the whole walk.
            const int fe = std::min(to, fr.position() + fr.length());
            if (fe > fs && !visit(fs, fe, fr))
                return;
        }
    }
}

template<typename T, typename F>
std::optional<T> SelectionFormat::commonChar(F get) const
{
    // With no selection, the format at the cursor decides.
    if (!m_cursor.hasSelection())
        return get(m_cursor.charFormat());
    std::optional<T> result;
    bool mixed = false;
    // Each run's value is compared with the first run's value; the first run that differs ends the
    // walk with std::nullopt.
    forEachRun(*m_cursor.document(), m_cursor.selectionStart(), m_cursor.selectionEnd(),
               [&](int, int, const QTextFragment &f) {
                   const T v = get(f.charFormat());
                   if (!result)
                       result = v;
                   else if (!(*result == v))
                       mixed = true;
                   return !mixed; // the first difference settles it
               });
    if (mixed)
        return std::nullopt;
    if (!result) // only paragraph breaks selected
        return get(m_cursor.charFormat());
    return result;
}

template<typename T, typename F>
std::optional<T> SelectionFormat::commonBlock(F get) const
{
    const int s = m_cursor.selectionStart();
    // Takes the first block's value and compares every following block that starts before the
    // selection end. A block starting exactly at the end is left out, and without a selection only
    // the cursor's block counts.
    const int e = m_cursor.selectionEnd();
    QTextBlock b = m_cursor.document()->findBlock(s);
    const T v = get(b);
    for (b = b.next(); b.isValid() && b.position() < e; b = b.next())
        if (!(get(b) == v))
            return std::nullopt;
    return v;
}

std::optional<bool> SelectionFormat::bold() const
{
    // Any weight at or above QFont::Bold counts as bold, so heavier weights read as bold too.
    return commonChar<bool>([](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; });
}

std::optional<bool> SelectionFormat::italic() const
{
    return commonChar<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

std::optional<bool> SelectionFormat::underline() const
{
    return commonChar<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

std::optional<bool> SelectionFormat::strikeOut() const
{
    return commonChar<bool>([](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

std::optional<QColor> SelectionFormat::color() const
{
    return commonChar<QColor>([this](const QTextCharFormat &f) {
        // A run without an explicit foreground takes the fallback color, so it compares equal to a
        // run set to that color.
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : m_fallback.color;
    });
}

std::optional<QString> SelectionFormat::fontFamily() const
{
    return commonChar<QString>([this](const QTextCharFormat &f) {
        const QString fam = textformat::family(f);
        return fam.isEmpty() ? m_fallback.family : fam;
    });
}

std::optional<double> SelectionFormat::pointSize() const
{
    return commonChar<double>([this](const QTextCharFormat &f) {
        return f.fontPointSize() > 0 ? f.fontPointSize() : m_fallback.pointSize;
    });
}

std::optional<int> SelectionFormat::charOffset() const
{
    return commonChar<int>([](const QTextCharFormat &f) { return textformat::charOffset(f); });
}

std::optional<Qt::Alignment> SelectionFormat::alignment() const
{
    return commonBlock<Qt::Alignment>([](const QTextBlock &b) -> Qt::Alignment {
        // Reduced to one of four values, with centre checked first. AlignLeft also covers no
        // horizontal flag, and AlignAbsolute is dropped.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            return Qt::AlignHCenter;
        if (a & Qt::AlignRight)
            return Qt::AlignRight;
        if (a & Qt::AlignJustify)
            return Qt::AlignJustify;
        return Qt::AlignLeft;
    });
}

std::optional<bool> SelectionFormat::bullet() const
{
    return commonBlock<bool>([](const QTextBlock &b) {
        return b.textList() && textformat::isBulletStyle(b.textList()->format().style());
    });
}

std::optional<int> SelectionFormat::leftIndent() const
{
    // Rounded to whole pixels before comparing.
    return commonBlock<int>([](const QTextBlock &b) { return qRound(b.blockFormat().leftMargin()); });
}

std::optional<int> SelectionFormat::hangingIndent() const
{
    // A hanging indent is stored as a negative first-line indent, so it is negated back here.
    return commonBlock<int>([](const QTextBlock &b) { return qRound(-b.blockFormat().textIndent()); });
}

void SelectionFormat::mergeChar(const QTextCharFormat &f)
{
    // With a selection this changes the document; without one, what the cursor types next.
    m_cursor.mergeCharFormat(f);
}

void SelectionFormat::setBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}

void SelectionFormat::setItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}

void SelectionFormat::setUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}

void SelectionFormat::setStrikeOut(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}

void SelectionFormat::setColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeChar(f);
}

bool SelectionFormat::setFontFamily(const QString &family)
{
    if (family.trimmed().isEmpty())
        return false;
    QTextCharFormat f;
    textformat::setFamily(f, family.trimmed());
    mergeChar(f);
    return true;
}

bool SelectionFormat::setPointSize(double points)
{
    // Written as a negated test so that NaN is rejected too.
    if (!(points >= 1.0 && points <= 1638.0))
        return false;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);
    return true;
}

void SelectionFormat::setCharOffset(int twips)
{
    // The raise is shown as a share of each run's own size, so set it run by run.
    auto formatFor = [&](const QTextCharFormat &base) {
        QTextCharFormat f;
        const double pt = base.fontPointSize() > 0 ? base.fontPointSize() : m_fallback.pointSize;
        textformat::setCharOffset(f, twips, pt);
        // A zero offset is written explicitly so the merge clears any raise or drop the run
        // already had; an empty format would leave that value in place.
        if (twips == 0) {
            f.setProperty(textformat::CharOffsetTwips, 0);
            f.setBaselineOffset(0);
        }
        return f;
    };
    if (!m_cursor.hasSelection()) {
        m_cursor.mergeCharFormat(formatFor(m_cursor.charFormat()));
        return;
    }
    // A separate cursor walks the runs, so m_cursor's selection stays as it was, and the edit
    // block groups the run-by-run merges.
    QTextCursor c(m_cursor.document());
    c.beginEditBlock();
    forEachRun(*m_cursor.document(), m_cursor.selectionStart(), m_cursor.selectionEnd(),
               [&](int fs, int fe, const QTextFragment &fr) {
                   c.setPosition(fs);
                   c.setPosition(fe, QTextCursor::KeepAnchor);
                   c.mergeCharFormat(formatFor(fr.charFormat()));
                   return true;
               });
    c.endEditBlock();
}

void SelectionFormat::setAlignment(Qt::Alignment alignment)
{
    QTextBlockFormat f;
    const Qt::Alignment a = alignment & Qt::AlignHorizontal_Mask;
    // Checked in the order centre, justify, right. Right and left get AlignAbsolute so they keep
    // their side in right-to-left text.
    if (a & Qt::AlignHCenter)
        f.setAlignment(Qt::AlignHCenter);
    else if (a & Qt::AlignJustify)
        f.setAlignment(Qt::AlignJustify);
    else if (a & Qt::AlignRight)
        f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else
        f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    m_cursor.mergeBlockFormat(f);
}

void SelectionFormat::setBullet(bool on)
{
    // Turning the bullet on puts the cursor's blocks into one disc list with indent 1.
    QTextCursor c = m_cursor;
    c.beginEditBlock();
    if (on) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        c.createList(lf);
    } else {
        const int s = c.selectionStart();
        const int e = c.selectionEnd();
        // The block holding s is always visited, even when it starts exactly at a collapsed
        // selection. The loop stops after the first block that starts at or past e.
        for (QTextBlock b = c.document()->findBlock(s);
             b.isValid() && (b.position() < e || b.position() == s); b = b.next()) {
            if (QTextList *list = b.textList())
                list->remove(b);
            QTextCursor bc(b);
            QTextBlockFormat bf = b.blockFormat();
            bf.setIndent(0);
            // The indent and object index are cleared so the block keeps no list indent and no
            // link to a list object.
            bf.setObjectIndex(-1);
            bc.setBlockFormat(bf);
            if (b.position() >= e)
                break;
        }
    }
    c.endEditBlock();
}

bool SelectionFormat::setLeftIndent(int pixels)
{
    if (pixels < 0 || pixels > 20000)
        return false;
    QTextBlockFormat f;
    f.setLeftMargin(pixels);
    // The margin is merged, so other block properties stay as they were.
    m_cursor.mergeBlockFormat(f);
    return true;
}

void SelectionFormat::setHangingIndent(int pixels)
{
    QTextBlockFormat f;
    // Stored as a negative first-line indent, which hangingIndent() negates back.
    f.setTextIndent(-pixels);
    m_cursor.mergeBlockFormat(f);
}
