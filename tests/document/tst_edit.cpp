// The edit and format commands of a document window and the colouring of addresses as they are
// typed, on a real document window; the case mapping and the address scan on their own.

#include "codepage/cp1252.h"
#include "document/address_colouring.h"
#include "document/document.h"
#include "document/edit_commands.h"
#include "document/undo_manager.h"
#include "keyboard/keyboard_panel.h"
#include "platform/key_sender.h"
#include "rtf/text_format.h"
#include "support/document_window_fixture.h"
#include "support/modal_answer.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

using namespace testsupport;
using addresscolouring::Span;

namespace {

// The exact colour an address gets while typing. isAddressLook and looksPlain compare the
// foreground brush against it for equality, so a near-blue shade counts as not coloured.
const QColor Blue(0, 0, 255);

// Lower-case and upper-case forms as code page 1252 bytes; equal where the character has no
// partner in the code page. Characters outside the code page are given as Unicode below.
struct CasePair
{
    // Row name for caseMapping_data. It is also the failure label when a pair maps wrongly.
    const char *name;
    // Lower-case form. In rows where the character has no partner, it equals upper.
    QChar lower;
    QChar upper;
};

// The rows are built once, on the first call, and kept in a function-local static.
// caseMapping_data and changeCaseKeepsFormatting therefore read the same characters in the same
// order. changeCaseKeepsFormatting depends on that order: it bolds fixed offsets of the joined
// string and later checks characters by position.
const std::vector<CasePair> &casePairs()
{
    // Turns a code page byte into the QChar the text box holds. The table can then list bytes
    // while every comparison works on Unicode characters.
    auto b = [](unsigned char byte) { return cp1252::toUnicode(byte); };
    static const std::vector<CasePair> pairs = {
        {"a/A", b('a'), b('A')},
        {"z/Z", b('z'), b('Z')},
        {"0xE8/0xC8", b(0xE8), b(0xC8)},
        {"0xE0/0xC0", b(0xE0), b(0xC0)},
        {"0xFE/0xDE", b(0xFE), b(0xDE)},
        {"0x9A/0x8A", b(0x9A), b(0x8A)},
        {"0x9C/0x8C", b(0x9C), b(0x8C)},
        {"0x9E/0x8E", b(0x9E), b(0x8E)},
        {"0xFF/0x9F", b(0xFF), b(0x9F)},
        {"micro 0xB5 stays", b(0xB5), b(0xB5)},
        {"sharp s 0xDF stays", b(0xDF), b(0xDF)},
        {"ordinal 0xAA stays", b(0xAA), b(0xAA)},
        {"ordinal 0xBA stays", b(0xBA), b(0xBA)},
        {"division 0xF7 stays", b(0xF7), b(0xF7)},
        {"multiplication 0xD7 stays", b(0xD7), b(0xD7)},
        {"ellipsis 0x85 stays", b(0x85), b(0x85)},
        {"digit stays", b('7'), b('7')},
        {"a with macron, outside the code page, stays", QChar(0x0101), QChar(0x0101)},
        {"A with macron, outside the code page, stays", QChar(0x0100), QChar(0x0100)},
        {"Greek alpha stays", QChar(0x03B1), QChar(0x03B1)},
    };
    return pairs;
}

// The format of the character at `pos` (CR LF positions).
QTextCharFormat formatAt(RichTextBox *t, int pos)
{
    // A QTextCursor with no position set starts at the top of the text box's QTextDocument.
    // Positioning follows on the next line.
    QTextCursor c(t->document());
    // QTextCursor::charFormat reports the format of the character before the cursor. The cursor
    // therefore goes one past the document position of `pos`, so the format read is that of the
    // character at `pos` itself.
    c.setPosition(t->toDocumentPosition(pos) + 1);
    return c.charFormat();
}

bool isAddressLook(const QTextCharFormat &f)
{
    // All three must hold. The foreground must be set on the format itself, be exactly Blue, and
    // be underlined. Blue without underline, or underline in another colour, is not an address
    // look.
    return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() == Blue && f.fontUnderline();
}

bool looksPlain(const QTextCharFormat &f)
{
    // This is not the negation of isAddressLook. A character that is blue but not underlined, or
    // underlined but not blue, fails both checks. A half-applied colouring therefore fails the
    // test whichever look was expected.
    return !(f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() == Blue)
           && !f.fontUnderline();
}

// Types `text` into Text1 as key presses: letters, tab and "@" alike.
void type(RichTextBox *t, const QString &text)
{
    // Characters go one at a time, so the text box sees a separate key event for each. A tab goes
    // as a Qt::Key_Tab press rather than as text, so the tab key itself reaches the widget.
    for (QChar ch : text) {
        if (ch == QLatin1Char('\t'))
            QTest::keyClick(t, Qt::Key_Tab);
        else
            QTest::keyClicks(t, QString(ch));
    }
}

} // namespace

// QtTest runs the private slots in the order they are declared. Each slot whose name ends in _data
// supplies the rows for the slot of the same name without the suffix. Every test builds its own
// fixture, so no state passes from one test to the next.
class TestEdit : public QObject
{
    Q_OBJECT

private slots:
    // Rules without a window.
    void caseMapping_data();
    void caseMapping();
    void caseMappingKeepsTheCodePage();
    void addressScan_data();
    void addressScan();

    // Commands on a real window.
    void deleteCommand_data();
    void deleteCommand();
    void selectAll();
    void clipboardRoundTrip();
    void insertObjectPastes();
    void changeCaseKeepsFormatting();
    void script_data();
    void script();
    void indentPrompts_data();
    void indentPrompts();
    void toggleBullet();
    void fontDialog();
    void fontDialogCancelChangesNothing();

    // Address colouring while typing.
    void colouringWhileTyping_data();
    void colouringWhileTyping();
    void colouringFromTheKeyboardPanel();
    void colouringFarIntoALongDocument();
};

// ---------------------------------------------------------------------------------------------
// Rules without a window

void TestEdit::caseMapping_data()
{
    // Each row pairs a character with its expected partner. For characters with no partner, both
    // columns hold the same character.
    QTest::addColumn<QChar>("lower");
    QTest::addColumn<QChar>("upper");
    for (const CasePair &p : casePairs())
        QTest::newRow(p.name) << p.lower << p.upper;
}

void TestEdit::caseMapping()
{
    // For rows where lower equals upper, all four checks below say the character maps to itself in
    // both directions.
    QFETCH(QChar, lower);
    QFETCH(QChar, upper);
    QCOMPARE(cp1252::toUpper(lower), upper);
    QCOMPARE(cp1252::toLower(upper), lower);
    // Mapping must be idempotent. Upper-casing an upper-case form, or lower-casing a lower-case
    // one, changes nothing.
    QCOMPARE(cp1252::toUpper(upper), upper);
    QCOMPARE(cp1252::toLower(lower), lower);
}

void TestEdit::caseMappingKeepsTheCodePage()
{
    // Walks all 256 byte values. For each, the upper- and lower-case forms of its character must
    // be encodable back into the code page, meaning fromUnicode does not return a negative value.
    // A failure message names the byte in hexadecimal.
    for (int byte = 0; byte < 256; ++byte) {
        const QChar ch = cp1252::toUnicode(uchar(byte));
        for (QChar mapped : {cp1252::toUpper(ch), cp1252::toLower(ch)})
            QVERIFY2(cp1252::fromUnicode(mapped) >= 0, qPrintable(QString::number(byte, 16)));
    }
}

void TestEdit::addressScan_data()
{
    // Text is in CR LF form. Caret is the offset just after the character that the key put in. Key
    // is one of the two scan constants or any other key code. Start and length give the span the
    // scan should return.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start"); // -1: nothing to colour
    QTest::addColumn<int>("length");
    const int sp = addresscolouring::SpaceKey;
    const int en = addresscolouring::EnterKey;
    QTest::newRow("www") << "www.x " << 6 << sp << 0 << 5;
    QTest::newRow("http") << "http:x " << 7 << sp << 0 << 6;
    QTest::newRow("mailto") << "mailto:a " << 9 << sp << 0 << 8;
    QTest::newRow("prefix alone") << "www. " << 5 << sp << 0 << 4;
    QTest::newRow("capital prefix") << "WWW.x " << 6 << sp << -1 << 0;
    QTest::newRow("https is not http:") << "https://x " << 10 << sp << -1 << 0;
    QTest::newRow("capital prefix with @") << "WWW.x@y " << 8 << sp << 0 << 7;
    QTest::newRow("lone @") << "@ " << 2 << sp << 0 << 1;
    QTest::newRow("a@b") << "a@b " << 4 << sp << 0 << 3;
    // The prefix must start the word, so "xwww.y" finds nothing.
    QTest::newRow("www inside a word") << "xwww.y " << 7 << sp << -1 << 0;
    QTest::newRow("after another word") << "see www.x " << 10 << sp << 4 << 5;
    QTest::newRow("tab belongs to the word") << "a\twww.x " << 8 << sp << -1 << 0;
    QTest::newRow("tab word with @") << "a\tb@c " << 6 << sp << 0 << 5;
    QTest::newRow("soft break belongs to the word") << "a\x0Bwww.x " << 8 << sp << -1 << 0;
    QTest::newRow("Enter takes the CR") << "www.x\r\n" << 7 << en << 0 << 6;
    // A line break does end the word. "ab\r\nwww.x " finds the word at offset 4, and an "@" on the
    // line above never counts.
    QTest::newRow("word on a later line") << "ab\r\nwww.x " << 10 << sp << 4 << 5;
    QTest::newRow("@ on an earlier line does not count") << "a@\r\nbc " << 7 << sp << -1 << 0;
    // Only text before the caret is scanned. The "yz" after it is ignored.
    QTest::newRow("text after the caret") << "www.x yz" << 6 << sp << 0 << 5;
    QTest::newRow("space at the start") << " " << 1 << sp << -1 << 0;
    // The word just before the second space is empty, so the scan returns nothing.
    QTest::newRow("second space") << "www.x  " << 7 << sp << -1 << 0;
    QTest::newRow("other key") << "www.x " << 6 << int('A') << -1 << 0;
}

void TestEdit::addressScan()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(int, length);
    // findAddress returns an optional Span. It is compared whole against the expected value, so
    // both start and length must match.
    const std::optional<Span> got = addresscolouring::findAddress(text, caret, key);
    // A negative start in the row means the scan must return nothing.
    if (start < 0)
        QVERIFY(!got);
    else
        QCOMPARE(got, std::optional<Span>(Span{start, length}));
}

// ---------------------------------------------------------------------------------------------
// Commands

void TestEdit::deleteCommand_data()
{
    // physicalKey chooses between a real Delete key press on the focused box and the menu command
    // "mnudelete".
    QTest::addColumn<bool>("physicalKey");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("after");
    // "ab\r\ndef" with offset 1 and length 4 removes "b\r\nd", leaving "aef".
    QTest::newRow("menu, selection") << false << 1 << 4 << "aef";
    // With no selection, neither path removes anything: not the character after the caret, not the
    // CR at offset 2, and nothing at the end, offset 7.
    QTest::newRow("menu, no selection") << false << 2 << 0 << "ab\r\ndef";
    QTest::newRow("key, selection") << true << 1 << 4 << "aef";
    QTest::newRow("key, no selection") << true << 2 << 0 << "ab\r\ndef";
    QTest::newRow("key, no selection at the end") << true << 7 << 0 << "ab\r\ndef";
}

void TestEdit::deleteCommand()
{
    QFETCH(bool, physicalKey);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, after);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("ab\r\ndef"));
    t->select(selStart, selLength);
    // The undo stack size is taken before the command. The last check can then demand exactly one
    // new snapshot when something was deleted and none when nothing was.
    const qsizetype snapshots = doc->document()->undoManager().undoStack().size();
    if (physicalKey) {
        // The window is activated and the box focused so the synthesised key press goes through
        // the text box's own key handling, not only through the menu action.
        f->activateWindow();
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Delete);
    } else {
        doc->action(QStringLiteral("mnudelete"))->trigger();
    }
    QCOMPARE(t->crlfText(), after);
    // In every row the caret ends at the old selection start.
    QCOMPARE(t->selectionStart(), selStart);
    QCOMPARE(doc->document()->undoManager().undoStack().size(), snapshots + (selLength > 0 ? 1 : 0));
}

void TestEdit::selectAll()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    // Length counts CR LF as two, so "ab\r\ncd" has six positions.
    t->setCrlfText(QStringLiteral("ab\r\ncd"));
    t->setSelectionStart(3);
    f->activateWindow();
    t->setFocus();
    // Ctrl+A from caret 3 must select all six positions, from 0.
    QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(t->selectionStart(), 0);
    QCOMPARE(t->selectionLength(), 6);

    t->setSelectionStart(2);
    // The menu command must do the same from another caret. selectedText returns the CR LF pair
    // intact.
    doc->action(QStringLiteral("mnuselectall"))->trigger();
    QCOMPARE(t->selectedText(), QStringLiteral("ab\r\ncd"));
}

void TestEdit::clipboardRoundTrip()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    QClipboard *clip = QApplication::clipboard();
    // Eleven characters. The first five are bolded below, so paste can later be checked for
    // carrying formatting.
    t->setCrlfText(QString::fromUtf16(u"h\u00E8llo world"));
    t->select(0, 5);
    t->setSelectionBold(true);
    f->activateWindow();
    t->setFocus();

    QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clip->text(), QString::fromUtf16(u"h\u00E8llo"));
    // Copy leaves the text as it was: still eleven characters.
    QCOMPARE(t->textLength(), 11);

    QTest::keyClick(t, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(t->crlfText(), QStringLiteral(" world"));
    QCOMPARE(clip->text(), QString::fromUtf16(u"h\u00E8llo"));

    // Offset 6 is the end of " world", so the paste appends.
    t->setSelectionStart(6);
    doc->action(QStringLiteral("mnupaste"))->trigger();
    QCOMPARE(t->crlfText(), QString::fromUtf16(u" worldh\u00E8llo"));
    t->select(6, 5);
    // Offsets 6 to 10 are the pasted "hèllo".
    QCOMPARE(t->selectionBold(), std::optional<bool>(true)); // the formatting travels too

    // Cut and copy without a selection leave the clipboard alone.
    t->setSelectionStart(0);
    doc->action(QStringLiteral("mnucut"))->trigger();
    doc->action(QStringLiteral("mnucopy"))->trigger();
    QCOMPARE(clip->text(), QString::fromUtf16(u"h\u00E8llo"));
    QCOMPARE(t->crlfText(), QString::fromUtf16(u" worldh\u00E8llo"));
}

// Before the command, focus is put on the panel's Space key. The final focus check therefore shows
// the command gives focus back to the text box.
void TestEdit::insertObjectPastes()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("ab"));
    t->setSelectionStart(1);
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    f->activateWindow();
    doc->keyboardPanel()->key(QStringLiteral("Space"))->setFocus();
    // The result is checked only after deliverKeys. An empty clipboard then leaves the text
    // unchanged and raises no dialog that the test would need to answer.
    doc->action(QStringLiteral("mnuobject"))->trigger();
    deliverKeys();
    // With the caret at 1 in "ab", the clipboard text lands between the two letters.
    QCOMPARE(t->crlfText(), QStringLiteral("aXYb"));
    QCOMPARE(QApplication::focusWidget(), t);

    // An empty clipboard pastes nothing.
    QApplication::clipboard()->clear();
    doc->action(QStringLiteral("mnuobject"))->trigger();
    deliverKeys();
    QCOMPARE(t->crlfText(), QStringLiteral("aXYb"));
}

void TestEdit::changeCaseKeepsFormatting()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    // lower and upper are the whole case table joined in row order, one character per row.
    // Positions in the text are therefore known: text offset 1 holds row 0.
    QString lower, upper;
    for (const CasePair &p : casePairs()) {
        lower += p.lower;
        upper += p.upper;
    }
    const int n = int(lower.size());
    t->setCrlfText(QLatin1Char('[') + lower + QLatin1Char(']'));
    // Bolds text offsets 3 to 6, which hold rows 2 to 5. The per-character check below expects
    // exactly that range to stay bold.
    t->select(3, 4);
    t->setSelectionBold(true);
    // Selects every table character, leaving out the brackets at offset 0 and offset n+1.
    t->select(1, n);
    const qsizetype snapshots = doc->document()->undoManager().undoStack().size();

    doc->action(QStringLiteral("mnuupper"))->trigger();
    QCOMPARE(t->crlfText(), QLatin1Char('[') + upper + QLatin1Char(']'));
    // Upper-casing all n characters is one undo snapshot, not one per character.
    QCOMPARE(doc->document()->undoManager().undoStack().size(), snapshots + 1); // one change of the text
    // The selection survives the command unchanged, so the next command can run on it directly.
    QCOMPARE(t->selectionStart(), 1);
    QCOMPARE(t->selectionLength(), n);
    // The bold run keeps its exact extent after the case change. A character-by-character rewrite
    // that lost formatting would fail here.
    for (int i = 1; i <= n; ++i)
        QCOMPARE(formatAt(t, i).fontWeight() >= QFont::Bold, i >= 3 && i < 7);
    // The character at offset 1 keeps the document's default font family.
    QCOMPARE(textformat::family(formatAt(t, 1)), QStringLiteral("AdarshaLipiNormal"));

    doc->action(QStringLiteral("mnulower"))->trigger();
    QCOMPARE(t->crlfText(), QLatin1Char('[') + lower + QLatin1Char(']'));
    QVERIFY(formatAt(t, 4).fontWeight() >= QFont::Bold);

    // Only the selection changes.
    t->select(1, 1);
    doc->action(QStringLiteral("mnuupper"))->trigger();
    // textRange(0, 3) is the bracket, the upper-cased first character and the untouched second
    // character.
    QCOMPARE(t->textRange(0, 3), QStringLiteral("[A") + lower.at(1));
}

void TestEdit::script_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("offset");
    // A positive offset means superscript, a negative one subscript, zero neither.
    QTest::newRow("superscript") << "mnusuperscript" << 55;
    QTest::newRow("subscript") << "mnusubscript" << -55;
    QTest::newRow("no scripting") << "mnunoscript" << 0;
}

void TestEdit::script()
{
    QFETCH(QString, action);
    QFETCH(int, offset);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("x2y"));
    t->select(1, 1);
    // The starting offset is always different from the one the command should set: 55 when
    // expecting 0, otherwise 0. Each command must therefore really change it.
    t->setSelectionCharOffset(offset == 0 ? 55 : 0);
    doc->action(action)->trigger();
    QCOMPARE(t->selectionCharOffset(), std::optional<int>(offset));
    const qreal baseline = formatAt(t, 1).baselineOffset();
    // The offset must also reach the character's QTextCharFormat as a baseline offset of the same
    // sign, which is what Qt draws from.
    QVERIFY(offset > 0 ? baseline > 0 : offset < 0 ? baseline < 0 : baseline == 0);
    t->select(2, 1);
    // Offset 2 is the character after the selection; its offset stays 0.
    QCOMPARE(t->selectionCharOffset(), std::optional<int>(0)); // the neighbour is left alone
}

void TestEdit::indentPrompts_data()
{
    QTest::addColumn<bool>("increase");
    QTest::addColumn<int>("before");
    // A null QString means the dialog is cancelled. The empty string "" is different: it is typed
    // in and accepted.
    QTest::addColumn<QString>("entry"); // null: Cancel
    QTest::addColumn<int>("after");
    QTest::newRow("increase by 10") << true << 0 << "10" << 10;
    // Surrounding spaces are tolerated: 5 + 10 gives 15.
    QTest::newRow("increase, spaces around") << true << 5 << " 10 " << 15;
    QTest::newRow("reduce by 10") << false << 30 << "10" << 20;
    // A negative number to add takes away: 30 + (-10) gives 20.
    QTest::newRow("increase by a negative number") << true << 30 << "-10" << 20;
    QTest::newRow("cancel") << true << 30 << QString() << 30;
    QTest::newRow("empty entry") << true << 30 << "" << 30;
    QTest::newRow("not a number") << true << 30 << "ten" << 30;
    // Anything that is not wholly a number, including the empty entry, leaves the indent as it
    // was.
    QTest::newRow("trailing letters") << true << 30 << "10px" << 30;
    // Reducing 30 by 40 would go below zero, so the indent stays 30.
    QTest::newRow("refused: below zero") << false << 30 << "40" << 30;
}

void TestEdit::indentPrompts()
{
    QFETCH(bool, increase);
    QFETCH(int, before);
    QFETCH(QString, entry);
    QFETCH(int, after);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("first\r\nsecond"));
    // "first\r\nsecond" puts "second" at offset 7, so a selection of 9 reaches into both
    // paragraphs.
    t->select(0, 9); // both paragraphs
    QVERIFY(t->setSelectionIndent(before));
    // Measures where each paragraph starts on screen. The check covers the laid-out text, not only
    // the stored indent value.
    auto leftEdge = [t](int block) {
        QTextCursor c(t->document()->findBlockByNumber(block));
        return t->cursorRect(c).left();
    };
    const int edge0 = leftEdge(0);
    const int edge1 = leftEdge(1);

    QString prompt, title;
    // Any dialog that is not a QInputDialog is rejected, so an unexpected dialog cannot block the
    // test. The label and title are recorded before answering.
    ModalAnswer answer([&](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        if (!box) {
            static_cast<QDialog *>(w)->reject();
            return;
        }
        prompt = box->labelText();
        title = box->windowTitle();
        if (entry.isNull()) {
            box->reject();
        } else {
            box->setTextValue(entry);
            box->accept();
        }
    });
    // Which menu command runs depends on the row.
    doc->action(increase ? QStringLiteral("mnuincindent") : QStringLiteral("mnuredindent"))->trigger();
    // Confirms a dialog actually appeared. Without it, empty title and prompt would only fail
    // later, with a less clear message.
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("Increase Indent"));
    QCOMPARE(prompt, increase ? QStringLiteral("Points to add to indent")
                              : QStringLiteral("Points to reduce to indent"));
    QCOMPARE(t->selectionIndent(), std::optional<int>(after));
    // Each paragraph's start must move by after minus before. For refused or cancelled rows that
    // is zero.
    QCOMPARE(leftEdge(0) - edge0, after - before);
    QCOMPARE(leftEdge(1) - edge1, after - before);
}

void TestEdit::toggleBullet()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("one\r\ntwo\r\nthree"));
    // Offset 5 is the "t" of "two" ("one" plus CR LF is five positions). Only the second paragraph
    // gets a bullet.
    t->select(5, 1);
    t->setSelectionBullet(true);
    t->select(0, t->textLength());
    // An empty optional is the answer for a mixed selection.
    QCOMPARE(t->selectionBullet(), std::optional<bool>()); // mixed

    // Toggling a mixed selection turns bullets on for all paragraphs rather than off.
    editcommands::toggleBullet(*t);
    QCOMPARE(t->selectionBullet(), std::optional<bool>(true));
    // Every block of the QTextDocument must belong to a list. Bullets are list formatting, not
    // inserted characters, so crlfText is unchanged.
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
        QVERIFY(b.textList());
    QCOMPARE(t->crlfText(), QStringLiteral("one\r\ntwo\r\nthree"));

    // A hanging indent is set so the next toggle can be seen to reset it.
    t->setSelectionHangingIndent(20);
    // Toggling a fully bulleted selection removes the bullets and sets the hanging indent back to
    // 0.
    editcommands::toggleBullet(*t);
    QCOMPARE(t->selectionBullet(), std::optional<bool>(false));
    QCOMPARE(t->selectionHangingIndent(), std::optional<int>(0));

    // A plain paragraph gets a bullet.
    t->select(0, 1);
    editcommands::toggleBullet(*t);
    QCOMPARE(t->selectionBullet(), std::optional<bool>(true));
    t->select(5, 1);
    QCOMPARE(t->selectionBullet(), std::optional<bool>(false));
}

void TestEdit::fontDialog()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("abc def"));
    t->select(0, 3);
    // The text is given a non-default colour first, so the dialog's colour choice can be seen to
    // replace it.
    t->setSelectionColor(QColor(200, 0, 0));
    f->activateWindow();
    t->setFocus();

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(20);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    chosen.setUnderline(true);
    bool nativeUsed = true;
    {
        ModalAnswer ok([&](QWidget *w) {
            auto *d = qobject_cast<QFontDialog *>(w);
            if (!d) {
                static_cast<QDialog *>(w)->reject();
                return;
            }
            // The test needs the widget-based dialog, since it searches that dialog's child
            // widgets for the colour box. The check after the block requires DontUseNativeDialog
            // to have been set.
            nativeUsed = d->testOption(QFontDialog::DontUseNativeDialog) == false;
            d->setCurrentFont(chosen);
            // The colour as the user picks it: the box among the effects, its "Maroon" entry.
            auto *colours = d->findChild<QComboBox *>(QStringLiteral("colourBox"));
            QVERIFY(colours);
            QCOMPARE(colours->count(), 16);
            // The colour is picked by its entry text, as the user would pick it. It then has to
            // arrive as (0x80, 0, 0) on the selection.
            colours->setCurrentIndex(colours->findText(QStringLiteral("Maroon")));
            d->accept();
        });
        // F9 on the focused box opens the same dialog as the menu command used later.
        QTest::keyClick(t, Qt::Key_F9);
        QVERIFY(ok.answered());
    }
    QVERIFY(!nativeUsed);
    QCOMPARE(t->selectionFontFamily(), std::optional<QString>(QStringLiteral("DejaVu Serif")));
    QCOMPARE(t->selectionPointSize(), std::optional<double>(20));
    QCOMPARE(t->selectionBold(), std::optional<bool>(true));
    QCOMPARE(t->selectionItalic(), std::optional<bool>(true));
    QCOMPARE(t->selectionStrikeOut(), std::optional<bool>(true));
    QCOMPARE(t->selectionUnderline(), std::optional<bool>(true));
    QCOMPARE(t->selectionColor(), std::optional<QColor>(QColor(0x80, 0, 0)));
    // Offsets 4 to 6 hold "def", outside the first selection, which must stay unchanged.
    t->select(4, 3);
    QCOMPARE(t->selectionBold(), std::optional<bool>(false));

    // The next time it shows what it held last, not the selection.
    QFont shown;
    QString shownColour;
    ModalAnswer look([&](QWidget *w) {
        if (auto *d = qobject_cast<QFontDialog *>(w))
            shown = d->currentFont();
        // The colour box is looked up on whatever dialog appears. shownColour stays empty if none
        // is found, and the comparison below then fails.
        if (auto *colours = w->findChild<QComboBox *>(QStringLiteral("colourBox")))
            shownColour = colours->currentText();
        static_cast<QDialog *>(w)->reject();
    });
    doc->action(QStringLiteral("mnufont"))->trigger();
    QVERIFY(look.answered());
    QCOMPARE(shown.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(shown.pointSize(), 20);
    QVERIFY(shown.bold());
    QCOMPARE(shownColour, QStringLiteral("Maroon"));
}

void TestEdit::fontDialogCancelChangesNothing()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("abc"));
    t->select(0, 3);
    // The modified flag is cleared so that any change at all, even one made only while the dialog
    // was open, would be caught.
    doc->document()->setModified(false);
    // The selection is captured as rich text. Any change of format, not only of font family, makes
    // the comparison fail.
    const QByteArray rtfBefore = t->selectedRtf();
    // The dialog's font is changed before rejecting. Choices made inside a cancelled dialog must
    // not reach the text.
    ModalAnswer cancel([](QWidget *w) {
        if (auto *d = qobject_cast<QFontDialog *>(w)) {
            QFont other(QStringLiteral("DejaVu Sans Mono"));
            other.setBold(true);
            d->setCurrentFont(other);
        }
        static_cast<QDialog *>(w)->reject();
    });
    doc->action(QStringLiteral("mnufont"))->trigger();
    QVERIFY(cancel.answered());
    QCOMPARE(t->selectedRtf(), rtfBefore);
    QCOMPARE(t->selectionFontFamily(), std::optional<QString>(QStringLiteral("AdarshaLipiNormal")));
    QVERIFY(!doc->document()->isModified());
}

// ---------------------------------------------------------------------------------------------
// Address colouring while typing

void TestEdit::colouringWhileTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    // Start and length index into typed only. The key pressed after it and the text typed later
    // must stay plain.
    QTest::addColumn<int>("start"); // -1: nothing coloured
    QTest::addColumn<int>("length");
    QTest::newRow("www, space") << "www.x" << false << 0 << 5;
    QTest::newRow("www, enter") << "www.x" << true << 0 << 5;
    QTest::newRow("capital WWW") << "WWW.x" << false << -1 << 0;
    QTest::newRow("lone @") << "@" << false << 0 << 1;
    QTest::newRow("a@b") << "a@b" << false << 0 << 3;
    QTest::newRow("a@b, enter") << "a@b" << true << 0 << 3;
    QTest::newRow("www inside") << "xwww.y" << false << -1 << 0;
    // The span starts after "go " at offset 3 and covers "http:x".
    QTest::newRow("after a word") << "go http:x" << false << 3 << 6;
    QTest::newRow("after a tab") << "a\twww.x" << false << -1 << 0;
    QTest::newRow("after a tab, with @") << "a\tb@c" << false << 0 << 5;
    // Nothing is typed, so the space is the first character and nothing is coloured.
    QTest::newRow("space at the very start") << "" << false << -1 << 0;
}

void TestEdit::colouringWhileTyping()
{
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(int, start);
    QFETCH(int, length);
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    f->activateWindow();
    t->setFocus();
    type(t, typed);
    QTest::keyClick(t, enter ? Qt::Key_Return : Qt::Key_Space);
    const int caret = int(typed.size()) + (enter ? 2 : 1);
    QCOMPARE(t->selectionStart(), caret);
    QCOMPARE(t->selectionLength(), 0);
    // Typing more after the key shows that the address look does not carry on to the characters
    // that follow.
    type(t, QStringLiteral("yz"));
    QCOMPARE(t->crlfText(),
             typed + (enter ? QStringLiteral("\r\n") : QStringLiteral(" ")) + QStringLiteral("yz"));

    // Each typed character must be either fully coloured or fully plain. The failure message gives
    // its offset.
    for (int i = 0; i < int(typed.size()); ++i) {
        const bool coloured = start >= 0 && i >= start && i < start + length;
        const QTextCharFormat fmt = formatAt(t, i);
        QVERIFY2(coloured ? isAddressLook(fmt) : looksPlain(fmt), qPrintable(QString::number(i)));
    }
    // With Enter the next position is the line break, which has no character of its own to check,
    // so only the space case checks the key's character.
    if (!enter)
        QVERIFY2(looksPlain(formatAt(t, int(typed.size()))), "the space keeps its look");
    QVERIFY2(looksPlain(formatAt(t, caret)), "text typed after keeps its look");
    QVERIFY(looksPlain(formatAt(t, caret + 1)));
}

void TestEdit::colouringFromTheKeyboardPanel()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    f->activateWindow();
    // Each character goes through KeySender with the box refocused before every send and
    // deliverKeys after, the path the keyboard panel uses for its keys.
    for (QChar ch : QStringLiteral("www.x")) {
        t->setFocus();
        KeySender::send(QString(ch), t);
        deliverKeys();
    }
    // A click on the panel's Space key must trigger colouring just as a typed space does.
    QTest::mouseClick(doc->keyboardPanel()->key(QStringLiteral("Space")), Qt::LeftButton);
    deliverKeys();
    QCOMPARE(t->crlfText(), QStringLiteral("www.x "));
    for (int i = 0; i < 5; ++i)
        QVERIFY(isAddressLook(formatAt(t, i)));
    QVERIFY(looksPlain(formatAt(t, 5)));
    // After colouring, the caret is back after the space rather than left inside the coloured
    // word.
    QCOMPARE(t->selectionStart(), 6);
}

void TestEdit::colouringFarIntoALongDocument()
{
    DocumentWindowFixture f;
    DocumentWindow *doc = f.window.get();
    RichTextBox *t = doc->textBox();
    // Many paragraphs, then one long paragraph whose last word holds an "@" far back.
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("line %1 of filler text\r\n").arg(i);
    const QString longWord = QStringLiteral("a@") + QString(40000, QLatin1Char('b'));
    text += QStringLiteral("start ") + longWord;
    t->setCrlfText(text);
    // Confirms the text really is as long as the test needs before relying on it.
    QVERIFY(t->textLength() > 32767 * 2);
    // Caret at the very end, so the space goes after the long word.
    t->setSelectionStart(t->textLength());
    f->activateWindow();
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Space);
    // After the space, the word ends just before the last position. Its first character is
    // longWord.size() positions earlier still.
    const int wordStart = t->textLength() - 1 - int(longWord.size());
    // The space after "start" stays plain, while both ends of the long word are coloured and the
    // new space is plain.
    QVERIFY(looksPlain(formatAt(t, wordStart - 1)));
    QVERIFY(isAddressLook(formatAt(t, wordStart)));
    QVERIFY(isAddressLook(formatAt(t, t->textLength() - 2)));
    QVERIFY(looksPlain(formatAt(t, t->textLength() - 1)));

    // And a short address typed at the very end.
    type(t, QStringLiteral("www.q"));
    QTest::keyClick(t, Qt::Key_Return);
    QVERIFY(isAddressLook(formatAt(t, t->textLength() - 3)));
    QCOMPARE(t->selectionStart(), t->textLength());
}

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
