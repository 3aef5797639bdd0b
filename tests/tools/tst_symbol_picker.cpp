// The symbol picker: where its cells go, and the dialog on a text control whose font is the
// display font (a stand-in with only a symbol cmap, the flavour Qt alone draws wrongly).

#include "codepage/cp1252.h"
#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "support/glyph_check.h"
#include "support/standin_font.h"
#include "tools/symbol_dialog.h"
#include "tools/symbol_grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>

#include <memory>

namespace {

// Other must be installed, and initTestCase checks it, because pickFont chooses it from the font
// list.
const QString DisplayFamily = QString::fromLatin1(DisplayFont::Family);
const QString Other = QStringLiteral("DejaVu Sans");

QString charOf(int code)
{
    // A code is turned into text through cp1252, so a cell's text can be compared against the
    // character of that code.
    return QString(cp1252::toUnicode(uchar(code)));
}

// What a text control of a document window starts with: the display font, 15.75 points.
void useDisplayFont(RichTextBox &box)
{
    QTextCharFormat f;
    f.setFontFamilies({DisplayFamily});
    f.setFontPointSize(15.75);
    box.setDefaultCharFormat(f);
}

// A pointer moving over `w` with no button down.
void moveOver(QWidget *w, QPoint pos)
{
    // Sent straight to the widget with no button held, so the dialog must react to a plain hover
    // move. mapToGlobal supplies the matching screen position.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The visible cells, in code order.
QList<QLabel *> cells(const QDialog &dialog)
{
    // Cells are found by their shared object name and sorted by their "code" property, because
    // findChildren returns them in creation order, not code order.
    QList<QLabel *> out;
    for (QLabel *l : dialog.findChildren<QLabel *>(QStringLiteral("lblsymbols")))
        out.append(l);
    std::sort(out.begin(), out.end(),
              [](QLabel *a, QLabel *b) { return a->property("code").toInt() < b->property("code").toInt(); });
    return out;
}

// A linear search that returns nullptr when no cell carries that code, for instance one scrolled
// out of view.
QLabel *cellOf(const QDialog &dialog, int code)
{
    for (QLabel *l : cells(dialog)) {
        if (l->property("code").toInt() == code)
            return l;
    }
    return nullptr;
}

template<typename W>
W *part(const QDialog &dialog, const char *name)
{
    return dialog.findChild<W *>(QString::fromLatin1(name));
}

// Drops the font list down and clicks `family` in it, as a user does.
bool pickFont(const QDialog &dialog, const QString &family)
{
    // The popup is opened first, because the list is only filled at the first drop-down. A family
    // that is still not listed gives false.
    QComboBox *fonts = part<QComboBox>(dialog, "cboFonts");
    fonts->showPopup();
    const int row = fonts->findText(family);
    if (row < 0)
        return false;
    QAbstractItemView *view = fonts->view();
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolled into view, so visualRect is inside the viewport and the click lands on the item.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // The popup closing shows the click was taken. qWaitFor gives up after its default timeout and
    // returns false.
    return QTest::qWaitFor([fonts] { return !fonts->view()->isVisible(); });
}

} // namespace

class TestSymbolPicker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void gridRows_data();
    void gridRows();
    void cellPlaces_data();
    void cellPlaces();

    void opensOnTheDocumentsFont();
    void cellsDrawTheDisplayFontsGlyphs();
    void scrollingShowsLaterCodes_data();
    void scrollingShowsLaterCodes();
    void hoverEnlargesAndNamesTheCode();
    void movingOntoControlsHidesTheEnlargedSymbol_data();
    void movingOntoControlsHidesTheEnlargedSymbol();
    void doubleClickAppendsToTheInsertString();
    void fontListFilledAtFirstDropDown();
    void choosingAFontKeepsTheCodes();
    void insertTypesTheStringInTheChosenFont_data();
    void insertTypesTheStringInTheChosenFont();
    void escapeCopiesAndOnlyCloseCloses();

private:
    std::unique_ptr<SymbolDialog> open(RichTextBox &box);
};

void TestSymbolPicker::initTestCase()
{
    // The display font must install, or every check against DisplayFamily would be meaningless.
    QCOMPARE(DisplayFont::install(), DisplayFont::Status::Installed);
    QVERIFY(QFontDatabase::hasFamily(Other));
}

std::unique_ptr<SymbolDialog> TestSymbolPicker::open(RichTextBox &box)
{
    auto dialog = std::make_unique<SymbolDialog>(&box);
    dialog->show();
    // A dialog that is never exposed gives nullptr, and every caller checks for it with QVERIFY.
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

// layout(start) places the codes from 33 + start up to 255, 19 to a row. scrollRows is the number
// of rows past the 9 that fit. The whole set is 255 - 33 + 1 = 223 cells, which is 12 rows, so 12
// - 9 = 3. From start 19 there are 204 cells in 11 rows, giving 2.
void TestSymbolPicker::gridRows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<int>("scrollRows");

    // 19 to a row; the area holds 9 rows, the rest is scrolled.
    QTest::newRow("whole set: 12 rows") << 0 << 33 << 223 << 19 << 3;
    QTest::newRow("one row down: 11 rows") << 19 << 52 << 204 << 19 << 2;
    QTest::newRow("two rows down: 10 rows") << 38 << 71 << 185 << 19 << 1;
    QTest::newRow("last step: 9 rows") << 57 << 90 << 166 << 19 << 0;
    // A single short row of 13 cells reports rowLength 0, and a start past the end gives no cells.
    QTest::newRow("one row only") << 210 << 243 << 13 << 0 << 0;
    QTest::newRow("past the end") << 223 << 0 << 0 << 0 << 0;
}

void TestSymbolPicker::gridRows()
{
    QFETCH(int, start);
    QFETCH(int, firstCode);
    QFETCH(int, count);
    QFETCH(int, rowLength);
    QFETCH(int, scrollRows);

    const symbolgrid::Fill fill = symbolgrid::layout(start);
    QCOMPARE(fill.cells.size(), count);
    // first() and last() are only safe when there are cells.
    if (count > 0) {
        QCOMPARE(fill.cells.first().code, firstCode);
        QCOMPARE(fill.cells.last().code, 255);
    }
    QCOMPARE(fill.rowLength, rowLength);
    QCOMPARE(fill.scrollRows, scrollRows);
}

void TestSymbolPicker::cellPlaces_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("code");
    QTest::addColumn<QPointF>("topLeft");

    // Cells 315 twips wide, 295 apart; rows 355 apart, the first at 0.3 of a row.
    QTest::newRow("first") << 0 << 33 << QPointF(100, 106.5);
    QTest::newRow("end of first row") << 0 << 51 << QPointF(5410, 106.5);
    QTest::newRow("start of second row") << 0 << 52 << QPointF(100, 461.5);
    QTest::newRow("A") << 0 << 65 << QPointF(3935, 461.5);
    QTest::newRow("last, row 12") << 0 << 255 << QPointF(3935, 4011.5);
    QTest::newRow("scrolled: 52 comes first") << 19 << 52 << QPointF(100, 106.5);
}

void TestSymbolPicker::cellPlaces()
{
    QFETCH(int, start);
    QFETCH(int, code);
    QFETCH(QPointF, topLeft);

    const symbolgrid::Fill fill = symbolgrid::layout(start);
    const auto it = std::find_if(fill.cells.cbegin(), fill.cells.cend(),
                                 [code](const symbolgrid::Cell &c) { return c.code == code; });
    QVERIFY(it != fill.cells.cend());
    QCOMPARE(it->topLeft, topLeft);
    // The enlarged copy, 675 x 720, is centred on the cell.
    QCOMPARE(symbolgrid::enlargedRect(topLeft), QRectF(topLeft.x() - 180, topLeft.y() - 172.5, 675, 720));
}

void TestSymbolPicker::opensOnTheDocumentsFont()
{
    RichTextBox box;
    useDisplayFont(box);
    box.setCrlfText(QStringLiteral("x"));
    box.select(0, 1);
    // The selection's font is changed on purpose. The dialog must still open on the control's
    // default font.
    box.setSelectionFontFamily(Other); // the selection's font does not count, the control's does
    const auto dialog = open(box);
    QVERIFY(dialog);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Insert symbol from ") + DisplayFamily);
    QCOMPARE(part<QLabel>(*dialog, "lblMessage")->text(), QStringLiteral("Symbols contained in: "));
    // Before the first drop-down the list holds only the document's font.
    QCOMPARE(part<QComboBox>(*dialog, "cboFonts")->count(), 1);
    QCOMPARE(part<QComboBox>(*dialog, "cboFonts")->currentText(), DisplayFamily);
    QVERIFY(part<QLineEdit>(*dialog, "txtInsert")->text().isEmpty());
    QVERIFY(!part<QLabel>(*dialog, "lblBigDisplay")->isVisible());
    const QScrollBar *scroll = part<QScrollBar>(*dialog, "VScroll1");
    QCOMPARE(scroll->minimum(), 0);
    // The maximum equals scrollRows for the whole set.
    QCOMPARE(scroll->maximum(), 3);
    QCOMPARE(scroll->value(), 0);

    const QList<QLabel *> shown = cells(*dialog);
    QCOMPARE(shown.size(), 223);
    int rowTop = shown.first()->y();
    int inFirstRow = 0;
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i]->text(), charOf(33 + i));
        QCOMPARE(shown[i]->font().family(), DisplayFamily);
        QCOMPARE(shown[i]->font().pointSizeF(), 9.75);
        // At 15 twips to a pixel, 315 x 375 twips is 21 x 25 pixels.
        QCOMPARE(shown[i]->size(), QSize(21, 25)); // 315 x 375 twips
        if (shown[i]->y() == rowTop)
            ++inFirstRow;
    }
    QCOMPARE(inFirstRow, 19);
    // The first cell at 100, 106.5 twips lands at 7, 7 pixels after rounding.
    QCOMPARE(shown.first()->pos(), QPoint(7, 7));
}

void TestSymbolPicker::cellsDrawTheDisplayFontsGlyphs()
{
    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    for (QLabel *cell : cells(*dialog)) {
        const int code = cell->property("code").toInt();
        // Each cell's one character must come out as a single glyph from the display font, and
        // that glyph must be the one expectedGlyph gives for the Symbol flavour and this code. On
        // failure the message names the code and what was drawn.
        const QList<glyphcheck::CharGlyphs> glyphs = glyphcheck::glyphIdsFor(cell->text(), cell->font());
        const glyphcheck::CharGlyphs expected{
            {DisplayFamily, quint32(standin::expectedGlyph(standin::Flavour::Symbol, uchar(code)))}};
        QVERIFY2(glyphs.size() == 1 && glyphs.first() == expected,
                 qPrintable(QStringLiteral("code %1 draws %2")
                                .arg(code)
                                .arg(glyphs.isEmpty() ? QStringLiteral("nothing")
                                                      : glyphcheck::describe(glyphs.first()))));
    }
}

void TestSymbolPicker::scrollingShowsLaterCodes_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("firstCode");

    // Each step is one scroll value, and one value is 19 codes: 1 starts at 52, 3 at 90, and going
    // down to 2 and back to 0 returns to 33.
    QTest::newRow("one step") << QList<int>{1} << 52;
    QTest::newRow("last step") << QList<int>{3} << 90;
    QTest::newRow("down and back") << QList<int>{2, 0} << 33;
}

void TestSymbolPicker::scrollingShowsLaterCodes()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, firstCode);

    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    for (int step : steps)
        part<QScrollBar>(*dialog, "VScroll1")->setValue(step);

    const QList<QLabel *> shown = cells(*dialog);
    // Scrolling changes the first code, and the cells then run from it to 255, with the first one
    // back at the 7, 7 position.
    QCOMPARE(shown.size(), 255 - firstCode + 1);
    QCOMPARE(shown.first()->text(), charOf(firstCode));
    QCOMPARE(shown.first()->pos(), QPoint(7, 7));
    QCOMPARE(shown.last()->text(), charOf(255));
    QCOMPARE(part<QScrollBar>(*dialog, "VScroll1")->maximum(), 3); // set once, at opening
}

void TestSymbolPicker::hoverEnlargesAndNamesTheCode()
{
    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    QLabel *a = cellOf(*dialog, 65);
    QVERIFY(a);
    // Hovering a cell shows the enlarged label and names the code in the status line.
    moveOver(a, QPoint(5, 5));

    const QLabel *big = part<QLabel>(*dialog, "lblBigDisplay");
    QVERIFY(big->isVisible());
    QCOMPARE(big->text(), QStringLiteral("A"));
    QCOMPARE(big->font().family(), DisplayFamily);
    QCOMPARE(big->font().pointSizeF(), 24.0);
    // 675 x 720 twips over the cell at 3935, 461.5: from 3755, 289.
    QCOMPARE(big->geometry(), QRect(250, 19, 45, 48));
    QCOMPARE(part<QLabel>(*dialog, "lblStatus")->text(), QStringLiteral("Special Char 65"));

    moveOver(cellOf(*dialog, 0xE8), QPoint(3, 3));
    QCOMPARE(big->text(), charOf(0xE8));
    QCOMPARE(part<QLabel>(*dialog, "lblStatus")->text(), QStringLiteral("Special Char 232"));
}

void TestSymbolPicker::movingOntoControlsHidesTheEnlargedSymbol_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("hides");

    // Moving onto any of these controls, or onto the dialog itself (object name "Symbols"), hides
    // the enlarged label. The empty part of the grid area, picHolder, leaves it shown.
    for (const char *name :
         {"cmdInsert", "cmdCopy", "cmdClose", "txtInsert", "lblStatus", "lblLabel", "lblMessage", "Symbols"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    QTest::newRow("gap of the grid") << QStringLiteral("picHolder") << false;
}

void TestSymbolPicker::movingOntoControlsHidesTheEnlargedSymbol()
{
    QFETCH(QString, control);
    QFETCH(bool, hides);

    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    moveOver(cellOf(*dialog, 100), QPoint(4, 4));
    const QLabel *big = part<QLabel>(*dialog, "lblBigDisplay");
    QVERIFY(big->isVisible());

    // findChild searches only below the dialog, so the dialog's own name is matched first.
    QWidget *target = dialog->objectName() == control ? dialog.get() : dialog->findChild<QWidget *>(control);
    QVERIFY(target);
    // The bottom-right corner: clear of the cells for the grid area, of the children for the dialog.
    moveOver(target, target->rect().bottomRight() - QPoint(1, 1));
    QCOMPARE(big->isVisible(), !hides);
}

void TestSymbolPicker::doubleClickAppendsToTheInsertString()
{
    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    QLabel *big = part<QLabel>(*dialog, "lblBigDisplay");
    QLineEdit *insert = part<QLineEdit>(*dialog, "txtInsert");
    insert->setText(QStringLiteral("x"));

    moveOver(cellOf(*dialog, 65), QPoint(5, 5));
    // The enlarged label is the one clicked, so the hovered cell decides which character is
    // appended.
    QTest::mouseClick(big, Qt::LeftButton); // a single click does nothing
    QCOMPARE(insert->text(), QStringLiteral("x"));
    QTest::mouseDClick(big, Qt::LeftButton);
    // Each double click appends once: two give "AA", and hovering 0x85 then adds that character.
    QTest::mouseDClick(big, Qt::LeftButton);
    moveOver(cellOf(*dialog, 0x85), QPoint(5, 5));
    QTest::mouseDClick(big, Qt::LeftButton);
    QCOMPARE(insert->text(), QStringLiteral("xAA") + charOf(0x85));
}

void TestSymbolPicker::fontListFilledAtFirstDropDown()
{
    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    QComboBox *fonts = part<QComboBox>(*dialog, "cboFonts");
    QCOMPARE(fonts->count(), 1);

    // Dropping the list down once fills it with every installed family, sorted without regard to
    // case, while the current entry stays the document's font.
    fonts->showPopup();
    fonts->hidePopup();
    QStringList listed;
    for (int i = 0; i < fonts->count(); ++i)
        listed << fonts->itemText(i);
    QVERIFY(listed.contains(DisplayFamily));
    QVERIFY(listed.contains(Other));
    QCOMPARE(listed.size(), QFontDatabase::families().size());
    QStringList sorted = listed;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(listed, sorted);
    QCOMPARE(fonts->currentText(), DisplayFamily);
    QCOMPARE(dialog->chosenFont(), DisplayFamily);
}

void TestSymbolPicker::choosingAFontKeepsTheCodes()
{
    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    // Scrolled and hovering, so the test can check that a font change keeps the scroll position
    // but hides the enlarged label.
    part<QScrollBar>(*dialog, "VScroll1")->setValue(1);
    moveOver(cellOf(*dialog, 65), QPoint(5, 5));

    QVERIFY(pickFont(*dialog, Other));
    QCOMPARE(dialog->chosenFont(), Other);

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Insert symbol from ") + Other);
    QCOMPARE(part<QLineEdit>(*dialog, "txtInsert")->font().family(), Other);
    QVERIFY(!part<QLabel>(*dialog, "lblBigDisplay")->isVisible());
    QCOMPARE(part<QScrollBar>(*dialog, "VScroll1")->value(), 1);
    const QList<QLabel *> shown = cells(*dialog);
    QCOMPARE(shown.first()->text(), charOf(52));
    QCOMPARE(shown.size(), 204);
    // Every visible cell, and later the enlarged label, takes the chosen font.
    for (QLabel *cell : shown)
        QCOMPARE(cell->font().family(), Other);
    moveOver(cellOf(*dialog, 65), QPoint(5, 5));
    QCOMPARE(part<QLabel>(*dialog, "lblBigDisplay")->font().family(), Other);
}

void TestSymbolPicker::insertTypesTheStringInTheChosenFont_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("insertString");
    QTest::addColumn<QString>("expected");

    const QString s = QStringLiteral("A") + charOf(0xE8) + charOf(0x85);
    // With the caret at 2 the string goes in twice there. Over the selection "bc", the first click
    // replaces it and the second inserts at the new caret.
    QTest::newRow("at the caret") << 2 << 0 << s << QStringLiteral("ab") + s + s + "cd";
    QTest::newRow("over a selection") << 1 << 2 << s << QStringLiteral("a") + s + s + "d";
    // An empty string still replaces the selection, so it deletes "bc", and the second click adds
    // nothing.
    QTest::newRow("empty string deletes the selection") << 1 << 2 << QString() << "ad";
}

void TestSymbolPicker::insertTypesTheStringInTheChosenFont()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, insertString);
    QFETCH(QString, expected);

    RichTextBox box;
    // The control's own font differs from the display font (checked just below), so the inserted
    // text having the display font proves that Insert applied the chosen font.
    box.setCrlfText(QStringLiteral("abcd")); // in the control's own font, not the display font
    box.select(selStart, selLength);
    const auto dialog = open(box);
    QVERIFY(dialog);
    QVERIFY(box.document()->defaultFont().family() != DisplayFamily);
    QVERIFY(pickFont(*dialog, DisplayFamily));
    part<QLineEdit>(*dialog, "txtInsert")->setText(insertString);

    // Inserting twice types the string twice: the dialog and the string stay.
    QPushButton *insert = part<QPushButton>(*dialog, "cmdInsert");
    insert->click();
    insert->click();
    QVERIFY(dialog->isVisible());
    QCOMPARE(part<QLineEdit>(*dialog, "txtInsert")->text(), insertString);
    QCOMPARE(box.crlfText(), expected);
    if (!insertString.isEmpty()) {
        // The two inserted copies start at selStart and cover twice the string's length.
        box.select(selStart, 2 * int(insertString.size()));
        QCOMPARE(box.selectionFontFamily(), std::optional<QString>(DisplayFamily));
    }
}

void TestSymbolPicker::escapeCopiesAndOnlyCloseCloses()
{
    RichTextBox box;
    useDisplayFont(box);
    const auto dialog = open(box);
    QVERIFY(dialog);
    // The clipboard is preset so that a copy by Esc, and later by cmdCopy, can be seen.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QString s = charOf(0xA1) + charOf(0xE8);
    part<QLineEdit>(*dialog, "txtInsert")->setText(s);

    QTest::keyClick(part<QLineEdit>(*dialog, "txtInsert"), Qt::Key_Escape);
    QCOMPARE(QGuiApplication::clipboard()->text(), s);
    QVERIFY(dialog->isVisible());

    QGuiApplication::clipboard()->setText(QStringLiteral("again"));
    part<QPushButton>(*dialog, "cmdCopy")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), s);
    // The window manager's close does what Esc does.
    QCloseEvent byWindowManager;
    // Marked spontaneous and delivered with notify, so the dialog treats it as a close from the
    // window system and refuses it, staying open.
    QSpontaneKeyEvent::setSpontaneous(&byWindowManager);
    qApp->notify(dialog.get(), &byWindowManager); // as delivered from the window system
    QVERIFY(dialog->isVisible());

    part<QPushButton>(*dialog, "cmdClose")->click();
    QVERIFY(!dialog->isVisible());
    // Closing inserts nothing, so the control is still empty.
    QCOMPARE(box.crlfText(), QString());

    // The program closing its windows (quitting) is not refused.
    dialog->show();
    // close() from the program is accepted: it returns true and the dialog hides.
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
}

QUILLORA_STANDIN_FONT_TEST_MAIN(TestSymbolPicker, QApplication, standin::Flavour::Symbol)
#include "tst_symbol_picker.moc"
