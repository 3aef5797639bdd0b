// The print preview driven directly, against the test printer's printable area.

#include "support/modal_answer.h"

#include "editor/rich_text_box.h"
#include "platform/printer.h"
#include "print/page_settings.h"
#include "print/preview_pages.h"
#include "print/print_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

using testsupport::ModalAnswer;

namespace {

// Finds a named child widget. A missing one ends the whole run with qFatal, naming the object, so
// tests never dereference null.
template<typename T>
T *child(QWidget &dialog, const char *name)
{
    T *w = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QString numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Returns the texts of all labels in the status bar, in findChildren order. The tests expect the
// page panel first.
QStringList panels(QWidget &dialog)
{
    QStringList texts;
    for (QLabel *l : child<QStatusBar>(dialog, "stBar")->findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

QStringList entries(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The scratch control the preview lays out: a plain 12 point font of fixed metrics.
struct Fixture
{
    // The document being previewed. Its text is what the preview copies into scratch.
    RichTextBox document;
    // The preview lays out pages in this box. The default format set in the constructor is the
    // only formatting the scratch text keeps.
    RichTextBox scratch;
    Printer printer;
    PageSettings settings;
    // Counts calls to the print callback in Source, so a test can tell whether Print ran it and
    // how often.
    int printed = 0;

    // A4 portrait is set explicitly, so page counts and picture sizes do not depend on the queue's
    // current paper.
    Fixture()
    {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("DejaVu Sans")});
        f.setFontPointSize(12);
        scratch.setDefaultCharFormat(f);
        printer.printer().setPageSize(QPageSize(QPageSize::A4));
        printer.setOrientation(Printer::Portrait);
    }
    // The callback captures this, so the Fixture must outlive any dialog made from it. Each test
    // declares fx before its dialog.
    PrintPreviewDialog::Source source(const QString &caption = QStringLiteral("Untitled:1"))
    {
        return {&document, &scratch, caption, [this] { ++printed; }};
    }
};

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadCountsPagesAndShowsTheFirst();
    void emptyDocumentHasOnePage();
    void framedTextInTheScratchFont();
    void zoomSwitchesPicturesWithoutLayout();
    void choosingAPageLaysOutOnlyThatPage();
    void scrollingAndResizing();
    void printAndClose();
};

void TestPrintPreview::initTestCase()
{
    // A temporary Printer is used only to ask whether a queue exists. Each test makes its own
    // through Fixture.
    if (!Printer().isAvailable()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("no CUPS printer: scripts/start-printer should have started one");
        QSKIP("no CUPS printer here; start one with scripts/start-printer (as root)");
    }
}

void TestPrintPreview::loadCountsPagesAndShowsTheFirst()
{
    // 134 lines with the empty header and footer lines; about 48 fit between 25 mm margins.
    Fixture fx;
    fx.document.setCrlfText(numbered(130));
    PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
    QVERIFY(dialog.load());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Preview (Note: This is only to give you the idea of "
                                                  "the margins. Please wait for updates.)"));
    // 134 lines at about 48 per page need three pages.
    QCOMPARE(dialog.pageCount(), 3);
    QCOMPARE(panels(dialog), QStringList({QStringLiteral("Page 1"), QStringLiteral("Total Pages: 3")}));
    QCOMPARE(entries(child<QComboBox>(dialog, "cboPageNo")), QStringList({"1", "2", "3"}));
    // Zoom level is the combo index plus one: "25" sits at index 4 and is level 5, the level after
    // load.
    QCOMPARE(entries(child<QComboBox>(dialog, "cboScale")), QStringList({"150", "100", "75", "50", "25"}));
    QCOMPARE(child<QComboBox>(dialog, "cboScale")->currentText(), QStringLiteral("25"));
    QCOMPARE(dialog.zoomLevel(), 5);
    QVERIFY(!child<QPushButton>(dialog, "cmdZoomOut")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "cmdZoomIn")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "cmdPrevPage")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "cmdNextPage")->isEnabled());
    // Each zoom level has its own picture. Only the picture for the current level may be visible.
    for (int level = 1; level <= 5; ++level)
        QCOMPARE(dialog.picture(level)->isVisibleTo(&dialog), level == 5);

    // Level 2 is the printable area at one screen twip per twip; level 1 has 1.5 times its area.
    const QSize area(fx.printer.scaleWidth() / 15, fx.printer.scaleHeight() / 15);
    const QSize level2 = dialog.picture(2)->size();
    QVERIFY(std::abs(level2.width() - area.width()) <= 1 && std::abs(level2.height() - area.height()) <= 1);
    const QSize level1 = dialog.picture(1)->size();
    QVERIFY(std::abs(level1.width() * level1.height() / double(level2.width() * level2.height()) - 1.5)
            < 0.01);
    // Level 4 is half as wide as level 2, allowing 1 pixel for rounding.
    QVERIFY(std::abs(dialog.picture(4)->width() * 2 - level2.width()) <= 1);
}

void TestPrintPreview::emptyDocumentHasOnePage()
{
    Fixture fx;
    PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
    QVERIFY(dialog.load());
    QCOMPARE(dialog.pageCount(), 1);
    QCOMPARE(entries(child<QComboBox>(dialog, "cboPageNo")), QStringList({"1"}));
    QVERIFY(!child<QPushButton>(dialog, "cmdPrevPage")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "cmdNextPage")->isEnabled());
    // Clicking a disabled button must not trigger a layout, which the unchanged layouts counter
    // shows.
    const int layouts = dialog.pages()->layouts();
    child<QPushButton>(dialog, "cmdNextPage")->click(); // disabled: nothing happens
    QCOMPARE(dialog.pages()->layouts(), layouts);
}

// The body is 30 point bold, but the scratch copy must be plain 12 point throughout. The header
// substitutes the caption's file name and the footer the whole caption, each set off from the body
// by a blank line.
void TestPrintPreview::framedTextInTheScratchFont()
{
    Fixture fx;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(30);
    QTextCursor(fx.document.document()).insertText(QStringLiteral("Bold body"), bold);
    fx.settings.pageHeader = QStringLiteral("Head ^N");
    fx.settings.pageFooter = QStringLiteral("Foot ^P");
    PrintPreviewDialog dialog(fx.source(QStringLiteral("/home/rina/Letter.rtf")), fx.printer, fx.settings);
    QVERIFY(dialog.load());
    QCOMPARE(fx.scratch.crlfText(),
             QStringLiteral("Head Letter.rtf\r\n\r\nBold body\r\n\r\nFoot /home/rina/Letter.rtf"));
    for (QTextBlock b = fx.scratch.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QVERIFY(it.fragment().charFormat().fontWeight() != QFont::Bold);
            QCOMPARE(it.fragment().charFormat().fontPointSize(), 12.0);
        }
    }
}

void TestPrintPreview::zoomSwitchesPicturesWithoutLayout()
{
    Fixture fx;
    fx.document.setCrlfText(numbered(200));
    PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
    QVERIFY(dialog.load());
    const int layouts = dialog.pages()->layouts();
    auto *zoomIn = child<QPushButton>(dialog, "cmdZoomIn");
    auto *zoomOut = child<QPushButton>(dialog, "cmdZoomOut");
    // Four zoom-ins go from level 5 to level 1. The layouts counter must stay unchanged, so
    // zooming only swaps the prepared pictures.
    for (int i = 0; i < 4; ++i)
        zoomIn->click();
    QCOMPARE(dialog.zoomLevel(), 1);
    QCOMPARE(child<QComboBox>(dialog, "cboScale")->currentText(), QStringLiteral("150"));
    QVERIFY(!zoomIn->isEnabled());
    QVERIFY(zoomOut->isEnabled());
    zoomIn->click(); // disabled at level 1
    QCOMPARE(dialog.zoomLevel(), 1);
    QVERIFY(dialog.picture(1)->isVisibleTo(&dialog));
    QVERIFY(!dialog.picture(5)->isVisibleTo(&dialog));

    auto *scale = child<QComboBox>(dialog, "cboScale");
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would do.
    scale->setCurrentIndex(3);
    emit scale->activated(3);
    QCOMPARE(dialog.zoomLevel(), 4);
    QVERIFY(zoomIn->isEnabled() && zoomOut->isEnabled());
    QVERIFY(dialog.picture(4)->isVisibleTo(&dialog));
    QCOMPARE(dialog.pages()->layouts(), layouts);
}

void TestPrintPreview::choosingAPageLaysOutOnlyThatPage()
{
    Fixture fx;
    // 220 lines need five pages.
    fx.document.setCrlfText(numbered(220)); // five pages
    PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
    QVERIFY(dialog.load());
    QCOMPARE(dialog.pageCount(), 5);
    const QImage first = dialog.picture(2)->pixmap().toImage();
    const int layouts = dialog.pages()->layouts();

    auto *pageBox = child<QComboBox>(dialog, "cboPageNo");
    pageBox->setCurrentIndex(2);
    emit pageBox->activated(2);
    QCOMPARE(dialog.currentPage(), 3);
    // Choosing page 3 triggers exactly one new layout, and the level 2 picture then differs from
    // page 1's.
    QCOMPARE(dialog.pages()->layouts(), layouts + 1);
    QVERIFY(dialog.picture(2)->pixmap().toImage() != first);
    QCOMPARE(panels(dialog).first(), QStringLiteral("Page 3"));
    QVERIFY(child<QPushButton>(dialog, "cmdPrevPage")->isEnabled());

    auto *next = child<QPushButton>(dialog, "cmdNextPage");
    next->click();
    next->click();
    QCOMPARE(dialog.currentPage(), 5);
    QCOMPARE(panels(dialog).first(), QStringLiteral("Page 5"));
    QVERIFY(!next->isEnabled());
    // Two Next clicks add one layout each, making three since the combo choice.
    QCOMPARE(dialog.pages()->layouts(), layouts + 3);
    child<QPushButton>(dialog, "cmdPrevPage")->click();
    QCOMPARE(dialog.currentPage(), 4);
    QCOMPARE(panels(dialog).first(), QStringLiteral("Page 4"));
}

void TestPrintPreview::scrollingAndResizing()
{
    Fixture fx;
    fx.document.setCrlfText(numbered(10));
    PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
    // The size is set before load and the window is waited for until exposed, so the viewport
    // geometry used below is real.
    dialog.resize(700, 500);
    QVERIFY(dialog.load());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *viewport = dialog.viewport();
    auto *vertical = child<QScrollBar>(dialog, "VScroll1");
    auto *horizontal = child<QScrollBar>(dialog, "HScroll1");

    // At 25% the page fits: nothing to scroll, centred across.
    QLabel *small = dialog.picture(5);
    QCOMPARE(vertical->maximum(), 0);
    QCOMPARE(horizontal->maximum(), 0);
    // At 25% both scroll ranges are 0, and the page is centred across the viewport to within 1
    // pixel.
    QVERIFY(std::abs(small->x() - (viewport->width() - small->width()) / 2) <= 1);

    // At 150% it does not: the bars reach the whole picture, which starts centred.
    child<QPushButton>(dialog, "cmdZoomIn")->click();
    child<QPushButton>(dialog, "cmdZoomIn")->click();
    child<QPushButton>(dialog, "cmdZoomIn")->click();
    child<QPushButton>(dialog, "cmdZoomIn")->click();
    QLabel *large = dialog.picture(1);
    // Each scroll range equals how far the picture overflows the viewport. The horizontal value
    // starts at half its range, so the picture opens centred.
    QCOMPARE(vertical->maximum(), large->height() - viewport->height());
    QCOMPARE(horizontal->maximum(), large->width() - viewport->width());
    QVERIFY(std::abs(horizontal->value() - horizontal->maximum() / 2) <= 1);
    // The picture moves opposite to the scroll value, which is how the bars pan it.
    QCOMPARE(large->x(), -horizontal->value());
    vertical->setValue(50);
    QCOMPARE(large->y(), -50);
    horizontal->setValue(0);
    QCOMPARE(large->x(), 0);

    // A larger window: the ranges follow the new viewport at once.
    dialog.resize(900, 700);
    // The new size reaches the viewport through the event loop, so QTRY waits until the width
    // matches. The ranges are then checked against the new size.
    QTRY_COMPARE(viewport->width(), dialog.width() - vertical->width());
    QCOMPARE(vertical->maximum(), large->height() - viewport->height());
    QCOMPARE(horizontal->maximum(), large->width() - viewport->width());
    // The horizontal bar sits directly below the viewport, and the vertical bar reaches the
    // dialog's right edge.
    QCOMPARE(viewport->geometry().bottom() + 1, horizontal->y());
    QCOMPARE(vertical->geometry().right() + 1, dialog.width());

    // Too small to lay out: everything stays where it was.
    const QRect before = viewport->geometry();
    dialog.resize(100, 60);
    // qWait(0) lets the resize be processed before the geometry is compared.
    QTest::qWait(0);
    QCOMPARE(viewport->geometry(), before);
}

void TestPrintPreview::printAndClose()
{
    Fixture fx;
    fx.document.setCrlfText(QStringLiteral("Short"));
    {
        PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
        QVERIFY(dialog.load());
        dialog.show();
        child<QPushButton>(dialog, "cmdPrint")->click();
        // Print runs the Source callback once, then closes the dialog as accepted.
        QCOMPARE(fx.printed, 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    {
        PrintPreviewDialog dialog(fx.source(), fx.printer, fx.settings);
        QVERIFY(dialog.load());
        dialog.show();
        // Escape closes the second dialog without running the callback, so the shared counter
        // stays at 1.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // child() ends the run if the button is missing, so this line checks only that Close
        // exists.
        child<QPushButton>(dialog, "cmdClose"); // still there, unused
        QCOMPARE(fx.printed, 1);
    }
}

QTEST_MAIN(TestPrintPreview)
#include "tst_print_preview.moc"
