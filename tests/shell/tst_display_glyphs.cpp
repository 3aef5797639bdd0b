// Every code page character the user can type is drawn with the display font's own glyph for
// its byte, in the document and on the keyboard's keys — for each kind of cmap legacy fonts
// ship. Without the font, start-up says so and how to install it.

#include "codepage/cp1252.h"
#include "fonts/display_font.h"
#include "keyboard/key_layout.h"
#include "keyboard/keyboard_panel.h"
#include "platform/key_sender.h"
#include "support/glyph_check.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "support/standin_font.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

using namespace testsupport;

namespace {

// Every expected glyph is checked against this family name, and the missing-font notice must
// contain it.
const QString kFamily = QStringLiteral("AdarshaLipiNormal");

QString hex(int byte)
{
    // Gives two lowercase hex digits after "0x" to label failures. For example, 0xA1 gives "0xa1"
    // and 7 gives "0x07".
    return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

} // namespace

class TestDisplayGlyphs : public QObject
{
    Q_OBJECT
public:
    // An empty flavour means this run has no display font. Every slot branches on it: tests skip,
    // the notice is expected, or a check is left out.
    explicit TestDisplayGlyphs(std::optional<standin::Flavour> flavour) : m_flavour(flavour) { }

private slots:
    void initTestCase();
    void typedCodesDrawTheFontsGlyphs();
    void keyCaptionsDrawTheFontsGlyphs();
    void pastedTextOutsideTheCodePageIsDrawn();
    void startUpNotice();

private:
    // The cmap kind of the display font in this run, or empty when the font is absent.
    std::optional<standin::Flavour> m_flavour;
};

void TestDisplayGlyphs::initTestCase()
{
    // Install must report Installed exactly when the run has a flavour. Later slots rely on that
    // to tell which outcome to expect.
    const DisplayFont::Status status = DisplayFont::install();
    QCOMPARE(status, m_flavour ? DisplayFont::Status::Installed : DisplayFont::Status::NotInstalled);
}

void TestDisplayGlyphs::typedCodesDrawTheFontsGlyphs()
{
    // Without the font no glyph can come from kFamily, so the test is skipped instead of failing.
    if (!m_flavour)
        QSKIP("no display font in this run");
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    QList<int> typed;
    for (int b = 0x20; b <= 0xFF; ++b) {
        // Walks bytes 0x20 to 0xFF and skips bytes the code page leaves undefined, plus 0x7F. Each
        // byte kept in `typed` then adds exactly one character.
        if (!cp1252::isDefined(uchar(b)) || b == 0x7F)
            continue;
        typed << b;
        // Bytes with a panel key are clicked. The others go to the focused text box as the Unicode
        // character the code page maps them to, and deliverKeys flushes those events before the
        // next byte.
        if (QPushButton *key = doc->keyboardPanel()->keyForCode(uchar(b))) {
            QTest::mouseClick(key, Qt::LeftButton);
        } else {
            doc->textBox()->setFocus();
            KeySender::send(QString(cp1252::toUnicode(uchar(b))), doc->textBox());
            deliverKeys();
        }
    }
    // One character per typed byte. A byte that is dropped or doubled fails here, before any glyph
    // is looked at.
    QCOMPARE(doc->textBox()->textLength(), int(typed.size()));
    QTextDocument *d = doc->textBox()->document();
    const QList<glyphcheck::CharGlyphs> glyphs = glyphcheck::glyphIdsFor(d->firstBlock());
    // glyphIdsFor gives one entry per character of the block, so entry i lines up with typed[i].
    QCOMPARE(glyphs.size(), typed.size());
    QStringList wrong;
    for (int i = 0; i < typed.size(); ++i) {
        // The character must be drawn as exactly one glyph from kFamily, the one this cmap kind
        // gives for the byte. A fallback font or a second glyph makes the entry differ.
        const glyphcheck::CharGlyphs want{
            {kFamily, quint32(standin::expectedGlyph(*m_flavour, uchar(typed[i])))}};
        if (glyphs[i] != want)
            wrong << hex(typed[i]) + QLatin1Char(' ') + glyphcheck::describe(glyphs[i]);
    }
    // Failures are gathered first so that one run reports every wrong byte, joined by "; ".
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestDisplayGlyphs::keyCaptionsDrawTheFontsGlyphs()
{
    if (!m_flavour)
        QSKIP("no display font in this run");
    KeyboardPanel panel;
    QStringList wrong;
    for (const KeyDef &def : keyboardLayout()) {
        // Only Character keys carry code page captions.
        if (def.kind != KeyDef::Kind::Character)
            continue;
        QPushButton *button = panel.key(def.name);
        QVERIFY(button);
        // Captions are shaped in the button's own font, as they are drawn on the key.
        const QList<glyphcheck::CharGlyphs> glyphs = glyphcheck::glyphIdsFor(button->text(), button->font());
        QCOMPARE(glyphs.size(), button->text().size());
        for (int i = 0; i < glyphs.size(); ++i) {
            // Each caption character is mapped back to its byte, so the expected glyph is looked
            // up the same way as for typed text.
            const int byte = cp1252::fromUnicode(button->text().at(i));
            const glyphcheck::CharGlyphs want{
                {kFamily, quint32(standin::expectedGlyph(*m_flavour, uchar(byte)))}};
            if (glyphs[i] != want)
                wrong << def.name + QLatin1Char(' ') + hex(byte) + QLatin1Char(' ')
                             + glyphcheck::describe(glyphs[i]);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestDisplayGlyphs::pastedTextOutsideTheCodePageIsDrawn()
{
    // Bengali in Unicode as a web page gives it, and Greek, between code page characters
    // typed on the keyboard.
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    RichTextBox *text = doc->textBox();
    const QString pasted = QStringLiteral("\u0986\u09AE\u09BE\u09B0 \u03B1\u03B2");
    // Order matters: one key, then the paste, then another key, so the pasted text sits between
    // two typed characters.
    QTest::mouseClick(doc->keyboardPanel()->keyForCode(0xA1), Qt::LeftButton);
    deliverKeys();
    QApplication::clipboard()->setText(pasted);
    text->paste();
    QTest::mouseClick(doc->keyboardPanel()->keyForCode(0xE8), Qt::LeftButton);
    deliverKeys();
    // The typed characters keep their code page form on both sides of the pasted text.
    QCOMPARE(text->crlfText(), QString(cp1252::toUnicode(0xA1)) + pasted + cp1252::toUnicode(0xE8));
    QCOMPARE(text->selectionFontFamily(),
             std::optional<QString>(kFamily)); // typing goes on in the display font

    const QList<glyphcheck::CharGlyphs> glyphs = glyphcheck::glyphIdsFor(text->document()->firstBlock());
    QCOMPARE(glyphs.size(), text->crlfText().size());
    QStringList wrong;
    // Index 0 is the first typed character, so indices 1 to pasted.size() cover exactly the pasted
    // characters. Spaces are not checked.
    for (int i = 1; i <= pasted.size(); ++i) {
        const QChar ch = text->crlfText().at(i);
        if (ch == QLatin1Char(' '))
            continue;
        // Shaping may draw a Bengali letter with its neighbour as one glyph; what is drawn is
        // never the box.
        for (const glyphcheck::GlyphUse &g : glyphs[i])
            if (g.glyph == 0)
                wrong << QStringLiteral("U+%1 %2")
                             .arg(ch.unicode(), 4, 16, QLatin1Char('0'))
                             .arg(glyphcheck::describe(glyphs[i]));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    // The glyph-0 loop passes a character with no glyphs at all, so this requires an actual glyph
    // for the first pasted letter.
    QVERIFY(!glyphs[1].isEmpty()); // U+0986 is drawn
    if (m_flavour) {
        // The code page characters around it keep the display font's own glyphs.
        for (int i : {0, int(glyphs.size()) - 1}) {
            const int byte = cp1252::fromUnicode(text->crlfText().at(i));
            const glyphcheck::CharGlyphs want{
                {kFamily, quint32(standin::expectedGlyph(*m_flavour, uchar(byte)))}};
            // Compares descriptions so that a failure prints both glyph lists readably.
            QCOMPARE(glyphcheck::describe(glyphs[i]), glyphcheck::describe(want));
        }
    }
}

void TestDisplayGlyphs::startUpNotice()
{
    MainWindowFixture f;
    // Presses Ok on any box that appears while the check runs.
    ModalAnswer ok(QMessageBox::Ok, 300);
    const bool available = f.main->warnIfDisplayFontMissing();
    // The return value says whether the font is there. A box is expected only when it is not.
    QCOMPARE(available, m_flavour.has_value());
    QCOMPARE(ok.answered(), !m_flavour.has_value());
    if (!m_flavour) {
        // The notice must name the family, the per-user font folder and fc-cache.
        QVERIFY(ok.seen().text.contains(kFamily));
        QVERIFY(ok.seen().text.contains(QStringLiteral("~/.local/share/fonts")));
        QVERIFY(ok.seen().text.contains(QStringLiteral("fc-cache")));
        // The status bar also names the missing family, and stays empty when the font is there.
        QVERIFY(f.main->statusPanel(5)->text().contains(kFamily));
    } else {
        QVERIFY(f.main->statusPanel(5)->text().isEmpty());
    }
}

int main(int argc, char *argv[])
{
    return standin::runForFontCase<TestDisplayGlyphs, QApplication>(argc, argv);
}

#include "tst_display_glyphs.moc"
