/*
 * Wraps a QTextEdit so callers work in a CR LF text space while the QTextDocument keeps one
 * separator per paragraph; strings and positions are converted both ways here. A TextMirror holds
 * the document's raw characters. After each edit, onContentsChange compares the mirror with the
 * document, trims the unchanged head and tail, patches the mirror, and emits textEdited then
 * changed, or only formatChanged when the characters are the same. Formatting goes through a
 * SelectionFormat built on the current cursor, and its changed cursor is set back on the control.
 * Every document shown passes through adoptDocument, which fits the layout, fills the mirror and
 * only then connects change tracking.
 */
#include "editor/rich_text_box.h"

#include "editor/code_page_fallback.h"
#include "editor/document_content.h"
#include "editor/document_layout.h"
#include "editor/stored_text.h"
#include "editor/table_layout.h"
#include "rtf/picture.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>

namespace {

// QTextDocument marks block boundaries in its characters with this; rawToText turns each into the
// two characters CR LF.
constexpr QChar ParagraphSep = QChar::ParagraphSeparator; // U+2029
// A soft break inside a paragraph; it becomes 0x0B in CR LF text and back again on insert.
constexpr QChar LineSep = QChar::LineSeparator; // U+2028

// Sizes the output of rawToText, where each paragraph separator grows by one character. Example:
// "ab" U+2029 "c" is 4 characters with 1 separator, so 5 are reserved for "ab\r\nc".
int countSeparators(QStringView raw)
{
    return int(raw.count(ParagraphSep));
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setUndoRedoEnabled(false); // the document window keeps the one undo history
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    m_shownPalette = palette();
    // Gives the built-in document the same setup that setTextDocument gives a replacement.
    adoptDocument();
}

void RichTextBox::setTextDocument(QTextDocument *doc)
{
    // Null and the document already shown are ignored. The old document's contentsChange is
    // disconnected first, so its later edits no longer reach this control's mirror.
    if (!doc || doc == document())
        return;
    disconnect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    setDocument(doc);
    doc->setUndoRedoEnabled(false);
    adoptDocument();
    // Carries the stored default format into the new document's default font and makes it the
    // typing format.
    setDefaultCharFormat(m_defaultFormat);
}

void RichTextBox::adoptDocument()
{
    // fitLayout runs before the connect, so the whole-text change that a layout switch reports can
    // never reach onContentsChange for this document.
    QTextDocument *doc = document();
    fitLayout();
    resyncMirror();
    connect(doc, &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    CodePageFallback::install(doc);
}

// ---------------------------------------------------------------------------------------------
// Text and positions

QString RichTextBox::rawToText(QStringView raw)
{
    // U+2029 becomes CR LF, U+2028 becomes 0x0B, and every other character, object characters
    // included, is copied. Example: "a" U+2029 "b" gives "a\r\nb".
    QString out;
    out.reserve(raw.size() + countSeparators(raw));
    for (QChar c : raw) {
        if (c == ParagraphSep)
            out += QLatin1String("\r\n");
        else if (c == LineSep)
            out += QChar(0x0B);
        else
            out += c;
    }
    return out;
}

QString RichTextBox::textToInsertable(const QString &text)
{
    // The inverse of rawToText for text about to be inserted. CR LF, a lone CR and a lone LF each
    // become one U+2029, and 0x0B becomes U+2028. Example: "a\r\nb\rc\nd" gives a, sep, b, sep, c,
    // sep, d, so three paragraph breaks.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The LF of a CR LF pair is consumed together with the CR; otherwise the pair would
            // make a second, empty paragraph.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += ParagraphSep;
        } else if (c == QLatin1Char('\n')) {
            out += ParagraphSep;
        } else if (c == QChar(0x0B)) {
            out += LineSep;
        } else {
            out += c;
        }
    }
    return out;
}

QString RichTextBox::rawText(int from, int to) const
{
    QString out;
    // An empty or reversed range gives an empty string.
    if (to <= from)
        return out;
    const QTextDocument *doc = document();
    if (doc->rootFrame()->childFrames().isEmpty()) {
        // Every separator is U+2029 where the document keeps its characters: copied from
        // there, a fragment at a time.
        out.resize(to - from);
        QChar *d = out.data();
        storedtext::forEachSpan(*doc, from, to, [&d](const QChar *text, int, int length) {
            d = std::copy_n(text, length, d);
            return true;
        });
        out.truncate(d - out.constData());
        return out;
    }
    // Tables: the separators around them are marks of their frames.
    out.reserve(to - from);
    // Each block gives the part of its text that lies in the range, and its last position (the
    // separator) gives U+2029 when that position is in range. Example: blocks "ab" at 0 and "cd"
    // at 3, range [1,5). The first block gives "b" and its separator at 2. The second gives "cd",
    // and its separator at 5 lies outside the range.
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        const int bpos = b.position();
        const int sepPos = bpos + b.length() - 1;
        const int s = std::max(from, bpos);
        const int e = std::min(to, sepPos);
        if (e > s)
            out += QStringView(b.text()).mid(s - bpos, e - s);
        if (sepPos >= from && sepPos < to)
            out += ParagraphSep;
    }
    return out;
}

int RichTextBox::separatorsIn(int from, int to) const
{
    // Each paragraph's separator ends it: count the paragraphs that end in between.
    const QTextDocument *doc = document();
    // Counts separators in [from, to) as a difference of block numbers. A position at or past
    // characterCount counts every block as ended. Example: with "ab" and "cd", from 1 is in block
    // 0 and to 4 is in block 1, so 1 separator, the one at 2.
    const auto ended = [doc](int pos) {
        return pos >= doc->characterCount() ? doc->blockCount() : doc->findBlock(pos).blockNumber();
    };
    return ended(to) - ended(from);
}

QString RichTextBox::crlfText() const
{
    QString out;
    // Joins the blocks with CR LF between them, with none after the last block, so the document's
    // final separator never appears.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            out += QLatin1String("\r\n");
        QString t = b.text();
        t.replace(LineSep, QChar(0x0B));
        out += t;
    }
    return out;
}

void RichTextBox::setCrlfText(const QString &text)
{
    QTextCursor c(document());
    c.beginEditBlock();
    // The whole clear and insert sits in one edit block. The block format is reset so the new text
    // does not keep the alignment or list of the removed first paragraph.
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    c.setCharFormat(m_defaultFormat);
    c.insertText(textToInsertable(text), m_defaultFormat);
    c.endEditBlock();
}

int RichTextBox::textLength() const
{
    const QTextDocument *d = document();
    // characterCount includes the final separator, hence the first -1. Each of the other
    // blockCount-1 separators counts twice in CR LF space. Example: for "ab" and "cd", 6 - 1 + 2 -
    // 1 = 6, the length of "ab\r\ncd".
    return d->characterCount() - 1 + d->blockCount() - 1;
}

int RichTextBox::toTextPosition(int docPos) const
{
    // The position is clamped to the last document position and then shifted by one for each block
    // before it. Example: position 3, the start of "cd", is in block 1, so it becomes text
    // position 4, just after "ab\r\n".
    docPos = std::clamp(docPos, 0, document()->characterCount() - 1);
    return docPos + document()->findBlock(docPos).blockNumber();
}

int RichTextBox::toDocumentPosition(int textPos) const
{
    const QTextDocument *d = document();
    if (textPos <= 0)
        return 0;
    // The text position of block b's first character is position(b) + b; find the last block
    // that starts at or before textPos.
    int lo = 0;
    int hi = d->blockCount() - 1;
    // A binary search over block numbers. mid rounds up so that lo = mid always moves forward and
    // the loop ends.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (d->findBlockByNumber(mid).position() + mid <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = d->findBlockByNumber(lo);
    // Example with "ab" and "cd": text position 3 (the LF) lands in block 0 with offset 3, which
    // is capped at length-1 = 2, the separator. Text position 4 lands in block 1 at offset 0,
    // which is document position 3.
    const int offset = textPos - (b.position() + lo);
    // Between CR and LF, or past the end: the end of the paragraph.
    return b.position() + std::min(offset, b.length() - 1);
}

QString RichTextBox::textRange(int start, int length) const
{
    const int total = textLength();
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    if (length == 0)
        return QString();
    // Widen to whole CR LF pairs, read, then cut back.
    const int a = toDocumentPosition(start);
    const int b = toDocumentPosition(start + length);
    const int aText = toTextPosition(a);
    QString t = rawToText(rawText(a, std::min(b + 1, document()->characterCount() - 1)));
    return t.mid(start - aText, length);
}

int RichTextBox::selectionStart() const
{
    return toTextPosition(textCursor().selectionStart());
}

int RichTextBox::selectionLength() const
{
    const QTextCursor c = textCursor();
    // Each end is converted on its own, so every selected paragraph break adds two to the length.
    return toTextPosition(c.selectionEnd()) - toTextPosition(c.selectionStart());
}

void RichTextBox::select(int start, int length)
{
    const int total = textLength();
    start = std::clamp(start, 0, total);
    length = std::clamp(length, 0, total - start);
    QTextCursor c = textCursor();
    // The anchor goes at the start and the caret at the end, so the caret sits after the
    // selection.
    c.setPosition(toDocumentPosition(start));
    c.setPosition(toDocumentPosition(start + length), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichTextBox::setSelectionStart(int pos)
{
    select(pos, 0);
}

void RichTextBox::setSelectionLength(int len)
{
    // The current start is kept; a length that runs past the end is clamped by select.
    select(selectionStart(), len);
}

QString RichTextBox::selectedText() const
{
    // QTextCursor::selectedText marks paragraph breaks with U+2029, which rawToText expands to CR
    // LF.
    return rawToText(textCursor().selectedText());
}

void RichTextBox::replaceSelection(const QString &text)
{
    QTextCursor c = textCursor();
    // Breaks in the text are converted first, so CR LF in the input creates new blocks rather than
    // literal control characters.
    c.insertText(textToInsertable(text));
    setTextCursor(c);
}

QByteArray RichTextBox::selectedRtf() const
{
    const QTextCursor c = textCursor();
    // The range is in document positions, so paragraph breaks count once here.
    return rtf::write(*document(), c.selectionStart(), c.selectionEnd());
}

void RichTextBox::replaceSelectionWithRtf(const QByteArray &data)
{
    QTextCursor c = textCursor();
    rtf::read(data, c);
    setTextCursor(c);
    // The RTF read may have added a table, so the layout is checked again.
    fitLayout();
}

void RichTextBox::fitLayout()
{
    // Qt's own layout repositions every paragraph below an edit; ours touches only the edited
    // one, but knows no tables.
    const bool fits = DocumentLayout::canHandle(document());
    const QAbstractTextDocumentLayout *current = document()->documentLayout();
    // There is nothing to do when the installed layout already matches: DocumentLayout when it can
    // handle the document, the table layout otherwise.
    if (fits ? qobject_cast<const DocumentLayout *>(current) != nullptr : tablelayout::isTableLayout(current))
        return;
    // Changing the layout reports the whole text as new; it is the same text.
    m_switchingLayout = true;
    if (fits) {
        auto *layout = new DocumentLayout(document());
        document()->setDocumentLayout(layout);
        layout->keepViewStill(verticalScrollBar());
    } else {
        document()->setDocumentLayout(tablelayout::create(document()));
    }
    m_switchingLayout = false;
}

// ---------------------------------------------------------------------------------------------
// Change tracking

void RichTextBox::resyncMirror()
{
    // The read includes the final separator, so the mirror's size equals characterCount, which
    // onContentsChange checks on every edit.
    m_mirror.reset(rawText(0, document()->characterCount()));
}

void RichTextBox::onContentsChange(int pos, int removed, int added)
{
    // m_switchingLayout is set only inside fitLayout while the layout is being replaced.
    if (m_switchingLayout)
        return;
    const int newCount = document()->characterCount();
    const qsizetype oldCount = m_mirror.size();
    // The reported range must lie inside the mirror, and the mirror's size after the removal and
    // addition must equal the document's size.
    if (pos < 0 || pos + removed > oldCount || oldCount - removed + added != newCount) {
        // Out of step (should not happen): report the whole text as replaced.
        const QString old = rawToText(m_mirror.mid(0, oldCount - 1));
        resyncMirror();
        emit textEdited(0, old, textLength());
        emit changed();
        return;
    }
    QString oldRaw = m_mirror.mid(pos, removed);
    QString newRaw = rawText(pos, pos + added);
    if (oldRaw == newRaw) {
        // Formatting only (replacing characters by the same characters is no change of text).
        emit formatChanged();
        return;
    }
    // Trim what did not change; the document reports whole formatted ranges.
    qsizetype head = 0;
    while (head < oldRaw.size() && head < newRaw.size() && oldRaw.at(head) == newRaw.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail never reaches into the matched head. Example: "aa" becoming "aaa" gives head 2 and
    // tail 0, so a single "a" is added.
    while (tail < oldRaw.size() - head && tail < newRaw.size() - head
           && oldRaw.at(oldRaw.size() - 1 - tail) == newRaw.at(newRaw.size() - 1 - tail))
        ++tail;
    const int at = pos + int(head);
    const QStringView removedRaw = QStringView(oldRaw).mid(head, oldRaw.size() - head - tail);
    const QStringView addedRaw = QStringView(newRaw).mid(head, newRaw.size() - head - tail);
    // Only the trimmed change is applied, which keeps the mirror's size equal to characterCount.
    m_mirror.remove(at, removedRaw.size());
    m_mirror.insert(at, addedRaw.toString());
    // The characters before at did not change, so the block number found after the edit equals the
    // count of breaks before it beforehand.
    const int textPos = at + document()->findBlock(at).blockNumber();
    // The added length is in CR LF units, with each added separator counting one more. Example:
    // "x" U+2029 "y" gives 3 + 1 = 4, the length of "x\r\ny".
    emit textEdited(textPos, rawToText(removedRaw),
                    int(addedRaw.size()) + separatorsIn(at, at + int(addedRaw.size())));
    emit changed();
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    // Requires Ctrl alone, without Shift or Alt. The event is accepted so QTextEdit never handles
    // it.
    if (e->modifiers() == Qt::ControlModifier && (e->key() == Qt::Key_Z || e->key() == Qt::Key_Y)) {
        emit(e->key() == Qt::Key_Z ? undoRequested() : redoRequested());
        e->accept();
        return;
    }
    // A key held with Alt is a menu's access key, never text; one that no menu takes does
    // nothing. Ctrl+Alt is AltGr on some layouts and types.
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !e->text().isEmpty()) {
        // An ignored key event goes on to the parent widget, where a menu can take it.
        e->ignore();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::keyReleaseEvent(QKeyEvent *e)
{
    // The base handler always runs; automatic repeats are dropped only after it.
    QTextEdit::keyReleaseEvent(e);
    if (e->isAutoRepeat())
        return;
    int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        key = 13;
    emit keyReleased(key, e->modifiers());
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // A plain image is accepted in addition to whatever QTextEdit takes.
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // A picture alone (from an image viewer, or Insert Picture) goes in whole at its own size.
    if (source->hasImage() && !source->hasHtml() && !source->hasText()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        // An image that cannot be read inserts nothing.
        if (image.isNull())
            return;
        const QString key = rtf::pictureKey(
            QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
            image);
        // The picture is stored as a document resource under the key, and the image format names
        // that key, so the inserted image refers to the stored picture.
        document()->addResource(QTextDocument::ImageResource, QUrl(key), image);
        QTextImageFormat f;
        f.setName(key);
        // The width and height are the image's pixel size.
        f.setWidth(image.width());
        f.setHeight(image.height());
        QTextCursor c = textCursor();
        c.insertImage(f);
        setTextCursor(c);
        return;
    }
    // A table is detected by a case-insensitive search for "<table" in the HTML.
    if (source->hasHtml() && source->html().contains(QLatin1String("<table"), Qt::CaseInsensitive)) {
        // A table comes in as the document holds tables: through RTF, which keeps its cells,
        // their text and its column widths, and nothing the document cannot save.
        QTextDocument scratch;
        // The scratch document takes this document's default font, so text without an explicit
        // font reads the same after the round trip.
        scratch.setDefaultFont(document()->defaultFont());
        scratch.setHtml(source->html());
        replaceSelectionWithRtf(rtf::write(scratch));
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

// ---------------------------------------------------------------------------------------------
// Selection attributes

void RichTextBox::forEachRun(int from, int to,
                             const std::function<bool(int, int, const QTextFragment &)> &visit) const
{
    SelectionFormat::forEachRun(*document(), from, to, visit);
}

SelectionFormat RichTextBox::selectionFormat() const
{
    // The palette's text color and the default font's family and size stand in for runs that set
    // no color, family or size.
    const QFont font = document()->defaultFont();
    return SelectionFormat(textCursor(), {palette().color(QPalette::Text), font.family(), font.pointSizeF()});
}

template<typename F>
auto RichTextBox::changeSelectionFormat(F change)
{
    // Builds the format from the current cursor, lets change edit through the format's cursor
    // copy, and sets that cursor back on the control. The result of change is returned, or nothing
    // when change returns void.
    SelectionFormat format = selectionFormat();
    // Without a selection the change is in what the caret types next: the control adopts it.
    if constexpr (std::is_void_v<std::invoke_result_t<F, SelectionFormat &>>) {
        change(format);
        setTextCursor(format.cursor());
    } else {
        const auto result = change(format);
        setTextCursor(format.cursor());
        return result;
    }
}

void RichTextBox::setSelectionBold(bool on)
{
    changeSelectionFormat([on](SelectionFormat &f) { f.setBold(on); });
}

void RichTextBox::setSelectionItalic(bool on)
{
    changeSelectionFormat([on](SelectionFormat &f) { f.setItalic(on); });
}

void RichTextBox::setSelectionUnderline(bool on)
{
    changeSelectionFormat([on](SelectionFormat &f) { f.setUnderline(on); });
}

void RichTextBox::setSelectionStrikeOut(bool on)
{
    changeSelectionFormat([on](SelectionFormat &f) { f.setStrikeOut(on); });
}

void RichTextBox::setSelectionColor(const QColor &color)
{
    changeSelectionFormat([&color](SelectionFormat &f) { f.setColor(color); });
}

bool RichTextBox::setSelectionFontFamily(const QString &name)
{
    // False when SelectionFormat rejects the name, which happens when it is blank after trimming.
    return changeSelectionFormat([&name](SelectionFormat &f) { return f.setFontFamily(name); });
}

bool RichTextBox::setSelectionPointSize(double points)
{
    // False, with nothing changed, when points is outside 1 to 1638.
    return changeSelectionFormat([points](SelectionFormat &f) { return f.setPointSize(points); });
}

void RichTextBox::setSelectionCharOffset(int twips)
{
    changeSelectionFormat([twips](SelectionFormat &f) { f.setCharOffset(twips); });
}

void RichTextBox::setSelectionAlignment(Qt::Alignment alignment)
{
    changeSelectionFormat([alignment](SelectionFormat &f) { f.setAlignment(alignment); });
}

void RichTextBox::setSelectionBullet(bool on)
{
    changeSelectionFormat([on](SelectionFormat &f) { f.setBullet(on); });
}

bool RichTextBox::setSelectionIndent(int pixels)
{
    // False, with nothing changed, when pixels is outside 0 to 20000.
    return changeSelectionFormat([pixels](SelectionFormat &f) { return f.setLeftIndent(pixels); });
}

void RichTextBox::setSelectionHangingIndent(int pixels)
{
    changeSelectionFormat([pixels](SelectionFormat &f) { f.setHangingIndent(pixels); });
}

void RichTextBox::setDefaultCharFormat(const QTextCharFormat &f)
{
    m_defaultFormat = f;
    // Only the family and a positive point size go into the document's default font. The rest of
    // the format is kept in m_defaultFormat and applied by setCrlfText, caretToStart and the
    // typing format.
    QFont font = document()->defaultFont();
    const QString fam = textformat::family(f);
    if (!fam.isEmpty())
        font.setFamilies({fam});
    if (f.fontPointSize() > 0)
        font.setPointSizeF(f.fontPointSize());
    document()->setDefaultFont(font);
    resyncMirror();
    setCurrentCharFormat(f);
}

// ---------------------------------------------------------------------------------------------
// Files

void RichTextBox::loadBytes(const QByteArray &data)
{
    // Keeps what the load could not hold. The content may or may not have tables, so the layout is
    // refitted before the caret moves.
    m_lostContent = documentcontent::replace(*document(), data, m_defaultFormat);
    fitLayout();
    caretToStart();
}

void RichTextBox::caretToStart()
{
    QTextCursor start(document());
    // On a collapsed cursor, setCharFormat sets the format the cursor types with.
    start.setCharFormat(m_defaultFormat);
    setTextCursor(start);
}

// ---------------------------------------------------------------------------------------------
// Lines

namespace {

int linesOf(const QTextBlock &b, const QTextDocument *doc)
{
    // Lays the block out if it is not, or not since its last change: lines left from an earlier
    // layout would be counted otherwise.
    doc->documentLayout()->blockBoundingRect(b);
    const QTextLayout *l = b.layout();
    // A block with no layout or no lines counts as one line, so empty paragraphs are still
    // counted.
    return l && l->lineCount() > 0 ? l->lineCount() : 1;
}

} // namespace

int RichTextBox::lineCount() const
{
    int n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        n += linesOf(b, document());
    return n;
}

int RichTextBox::lineFromChar(int textPos) const
{
    const int docPos = toDocumentPosition(textPos);
    const QTextBlock target = document()->findBlock(docPos);
    int n = 0;
    // Adds up the lines of every block before the target, then adds the index of the target's line
    // that holds the position.
    for (QTextBlock b = document()->begin(); b.isValid() && b != target; b = b.next())
        n += linesOf(b, document());
    // Lays the target out so its lines are current before they are read.
    linesOf(target, document());
    if (QTextLayout *l = target.layout(); l && l->lineCount() > 0) {
        const QTextLine line = l->lineForTextPosition(docPos - target.position());
        if (line.isValid())
            n += line.lineNumber();
        else
            n += l->lineCount() - 1;
    }
    return n;
}

int RichTextBox::lineIndex(int line) const
{
    if (line < 0)
        return -1;
    int n = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const int count = linesOf(b, document());
        if (line < n + count) {
            int offset = 0;
            // The start of the (line - n)th line inside this block. A block without layout lines
            // has its only line start at offset 0, and the result is converted to CR LF space.
            if (QTextLayout *l = b.layout(); l && l->lineCount() > line - n)
                offset = l->lineAt(line - n).textStart();
            return toTextPosition(b.position() + offset);
        }
        n += count;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Look

void RichTextBox::hideSelection(bool hide)
{
    // A repeat of the current state does nothing, so a second hide cannot save the already-hidden
    // palette over the original.
    if (hide == m_selectionHidden)
        return;
    m_selectionHidden = hide;
    if (hide) {
        m_shownPalette = palette();
        QPalette p = m_shownPalette;
        // The highlight takes the base color and selected text takes the normal text color, in the
        // active and inactive groups, so a selection draws like unselected text.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Highlight, p.color(group, QPalette::Base));
            p.setColor(group, QPalette::HighlightedText, p.color(group, QPalette::Text));
        }
        setPalette(p);
    } else {
        // Restores the palette saved when the selection was hidden.
        setPalette(m_shownPalette);
    }
}

void RichTextBox::setWordWrap(bool on)
{
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool RichTextBox::wordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}
