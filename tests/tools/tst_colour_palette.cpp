// The colour palette: each swatch's colour and place, and what choosing one does to the
// document's selection; the colour dialog behind "&Other Color".

#include "editor/rich_text_box.h"
#include "support/modal_answer.h"
#include "tools/colour_palette_dialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using testsupport::ModalAnswer;

namespace {

// Collects the swatch frames, which all share the object name "Picture1", and sorts them by their
// "index" property. The tests then address a swatch as element 8 × row + column, so the order must
// follow the grid and not the order in which the frames were found.
QList<QFrame *> swatches(const QDialog &dialog)
{
    QList<QFrame *> out = dialog.findChildren<QFrame *>(QStringLiteral("Picture1"));
    std::sort(out.begin(), out.end(), [](QFrame *a, QFrame *b) {
        return a->property("index").toInt() < b->property("index").toInt();
    });
    return out;
}

// A text control holding "abcdef" with "cd" selected, coloured `colour`.
void prepare(RichTextBox &box, const QColor &colour = Qt::black)
{
    box.setCrlfText(QStringLiteral("abcdef"));
    // The whole text is coloured first, so the characters outside the later selection have a known
    // colour. Checks can then tell an applied swatch apart from untouched text.
    box.select(0, 6);
    box.setSelectionColor(colour);
    // This leaves positions 2 and 3 ("cd") as the selection that a swatch or "&Other Color" acts
    // on.
    box.select(2, 2);
}

QColor colourAt(RichTextBox &box, int pos)
{
    // Reading a colour moves the box's selection to this one character. Callers therefore read
    // colours only after the dialog has done its work. An empty optional becomes an invalid
    // QColor, which matches none of the expected colours.
    box.select(pos, 1);
    return box.selectionColor().value_or(QColor());
}

// For ModalAnswer: picks `colour` in the colour dialog, or cancels it when invalid; records
// where the dialog started and its title.
auto colourChoice(const QColor &colour, QColor *start, QString *title)
{
    // Captures by value, so the colour and the two pointers stay valid after colourChoice returns.
    // Any other dialog is rejected, which keeps the test from waiting on it, and start and title
    // are then left as they were.
    return [=](QWidget *w) {
        auto *cd = qobject_cast<QColorDialog *>(w);
        if (!cd) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        *start = cd->currentColor();
        *title = cd->windowTitle();
        // An invalid colour, as passed by the cancel test, means "press Cancel".
        if (!colour.isValid()) {
            cd->reject();
            return;
        }
        cd->setCurrentColor(colour);
        cd->accept();
    };
}

} // namespace

class TestColourPalette : public QObject
{
    Q_OBJECT
private slots:
    void swatchShowsAndAppliesItsColour_data();
    void swatchShowsAndAppliesItsColour();
    void firstSwatchFollowsTheColourScheme();
    void otherColourAppliesTheChosenColour();
    void otherColourCancelledChangesNothing();
};

void TestColourPalette::swatchShowsAndAppliesItsColour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");

    // The expected colour of each swatch, indexed [row][column] with red, green and blue. The
    // layout is six rows of eight, the same as the grid.
    const int rgb[6][8][3] = {
        {{255, 255, 255},
         {255, 192, 192},
         {255, 224, 192},
         {255, 255, 192},
         {192, 255, 192},
         {192, 255, 255},
         {192, 192, 255},
         {255, 192, 255}},
        {{224, 224, 224},
         {255, 128, 128},
         {255, 192, 128},
         {255, 255, 128},
         {128, 255, 128},
         {128, 255, 255},
         {128, 128, 255},
         {255, 128, 255}},
        {{192, 192, 192},
         {255, 0, 0},
         {255, 128, 0},
         {255, 255, 0},
         {0, 255, 0},
         {0, 255, 255},
         {0, 0, 255},
         {255, 0, 255}},
        {{128, 128, 128},
         {192, 0, 0},
         {192, 64, 0},
         {192, 192, 0},
         {0, 192, 0},
         {0, 192, 192},
         {0, 0, 192},
         {192, 0, 192}},
        {{64, 64, 64},
         {128, 0, 0},
         {128, 64, 0},
         {128, 128, 0},
         {0, 128, 0},
         {0, 128, 128},
         {0, 0, 128},
         {128, 0, 128}},
        {{0, 0, 0}, {64, 0, 0}, {128, 64, 64}, {64, 64, 0}, {0, 64, 0}, {0, 64, 64}, {0, 0, 64}, {64, 0, 64}},
    };
    // Swatch 0 is the window background: white in the default scheme.
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Row names such as "row 2 col 5" identify which swatch failed in the test output.
            QTest::addRow("row %d col %d", r, c)
                << r << c << QColor(rgb[r][c][0], rgb[r][c][1], rgb[r][c][2]);
        }
    }
}

void TestColourPalette::swatchShowsAndAppliesItsColour()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);

    RichTextBox box;
    // (1, 2, 3) is neither black nor any swatch colour in the table. Characters outside the
    // selection therefore show whether they kept their colour.
    prepare(box, QColor(1, 2, 3));
    // A QPointer is needed because WA_DeleteOnClose deletes the dialog once a click closes it. The
    // pointer then reads null instead of dangling.
    QPointer<ColourPaletteDialog> dialog = new ColourPaletteDialog(&box);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose Color"));

    // Element 8 x row + column, 255 twips square, 240 twips apart from 120, 240.
    const QList<QFrame *> all = swatches(*dialog);
    // Six rows of eight swatches.
    QCOMPARE(all.size(), 48);
    QFrame *swatch = all.at(8 * row + column);
    // Twips become pixels at 15 to one. For example, row 1, column 2 gives x = (120 + 480) / 15 =
    // 40 and y = (240 + 240) / 15 = 32, and the size is 255 / 15 = 17.
    QCOMPARE(swatch->geometry(), QRect((120 + 240 * column) / 15, (240 + 240 * row) / 15, 17, 17));
    // Checks the painted pixel at the swatch's centre, mapped into the dialog's coordinates, not
    // just a stored property.
    const QImage shown = dialog->grab().toImage();
    const QPoint centre = swatch->mapTo(dialog.data(), swatch->rect().center());
    QCOMPARE(QColor(shown.pixel(centre)), colour);

    QTest::mouseClick(swatch, Qt::LeftButton);
    // The deletion after closing is deferred, so the test polls until the pointer clears.
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(colourAt(box, 2), colour);
    QCOMPARE(colourAt(box, 3), colour);
    // The neighbours of "cd" on either side keep the prepared colour. This shows that only the
    // selection was recoloured.
    QCOMPARE(colourAt(box, 1), QColor(1, 2, 3));
    QCOMPARE(colourAt(box, 4), QColor(1, 2, 3));
}

void TestColourPalette::firstSwatchFollowsTheColourScheme()
{
    // The saved palette is restored by the scope guard even when a check returns early. Without
    // it, later tests would run under the changed palette.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    // Only Base is changed. The first swatch is expected to apply exactly that colour.
    dark.setColor(QPalette::Base, QColor(30, 40, 50));
    QApplication::setPalette(dark);
    const auto restore = qScopeGuard([&saved] { QApplication::setPalette(saved); });
    RichTextBox box;
    prepare(box);
    auto *dialog = new ColourPaletteDialog(&box);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::mouseClick(swatches(*dialog).first(), Qt::LeftButton);
    QCOMPARE(colourAt(box, 2), QColor(30, 40, 50));
}

void TestColourPalette::otherColourAppliesTheChosenColour()
{
    RichTextBox box;
    prepare(box);
    QPointer<ColourPaletteDialog> dialog = new ColourPaletteDialog(&box);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setRememberedColour(QColor(10, 20, 30));
    // The spy is attached before the dialog is shown, so no emission is missed.
    QSignalSpy chosen(dialog.data(), &ColourPaletteDialog::otherColourChosen);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QColor start;
    QString title;
    {
        ModalAnswer answer(colourChoice(QColor(200, 100, 50), &start, &title));
        // click() runs the colour dialog, which the ModalAnswer answers with colourChoice.
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOther"))->click();
        QVERIFY(answer.answered());
    }
    QCOMPARE(title, QStringLiteral("Choose Color"));
    QCOMPARE(start, QColor(10, 20, 30)); // where the last choice left it
    QCOMPARE(colourAt(box, 2), QColor(200, 100, 50));
    // Position 4 is outside the selection and keeps the black that prepare gave it by default.
    QCOMPARE(colourAt(box, 4), QColor(Qt::black));
    QCOMPARE(chosen.size(), 1);
    // This is the first emission's first argument: the colour that was picked.
    QCOMPARE(chosen.first().first().value<QColor>(), QColor(200, 100, 50));
    // The palette closes itself after "&Other Color", just as it does after a swatch.
    QTRY_VERIFY(dialog.isNull());
}

void TestColourPalette::otherColourCancelledChangesNothing()
{
    RichTextBox box;
    prepare(box, QColor(0, 128, 0));
    QPointer<ColourPaletteDialog> dialog = new ColourPaletteDialog(&box);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy chosen(dialog.data(), &ColourPaletteDialog::otherColourChosen);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    QColor start;
    QString title;
    {
        // An invalid QColor makes colourChoice press Cancel.
        ModalAnswer answer(colourChoice(QColor(), &start, &title));
        dialog->findChild<QPushButton *>(QStringLiteral("cmdOther"))->click();
        QVERIFY(answer.answered());
    }
    QCOMPARE(start, QColor(Qt::black)); // nothing chosen before
    // Neither the colour the dialog started from nor black: the selection keeps its colour.
    QCOMPARE(colourAt(box, 2), QColor(0, 128, 0));
    QCOMPARE(colourAt(box, 3), QColor(0, 128, 0));
    // Cancelling emits nothing.
    QCOMPARE(chosen.size(), 0);
    // The palette closes after a cancelled choice too.
    QTRY_VERIFY(dialog.isNull());
}

QTEST_MAIN(TestColourPalette)
#include "tst_colour_palette.moc"
