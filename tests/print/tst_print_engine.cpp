// Printing through a real CUPS queue (a cups-pdf printer, see scripts/start-printer), read back
// from the PDF it makes: pages, text order, where the text sits on the paper, fonts.

#include "print_check.h"
#include "support/modal_answer.h"
#include "support/standin_font.h"

#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "platform/printer.h"
#include "print/page_settings.h"
#include "print/print_engine.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace printcheck;

namespace {

// "Line 001" ... one line per paragraph.
void numberedLines(RichTextBox &box, int count)
{
    QTextCursor c(box.document());
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            c.insertBlock();
        c.insertText(QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')), latin());
    }
}

} // namespace

// Every test prints to one shared CUPS queue and then finds its own PDF by a title that
// uniqueTitle makes for that test.
class TestPrintEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threePagesAreOneJobInOrder();
    void marginsCountFromThePaperEdges_data();
    void marginsCountFromThePaperEdges();
    void displayFontIsEmbedded();
    void headerAndFooterStayOffPaper();
    void printDialogChoosesAndCancels();
    void pictureTallerThanThePageEndsTheJob();
    void printerReportsItsPaper();

private:
    QString print(const RichTextBox &box, const PageSettings &settings, const char *what);

    // Shared by all tests. Each test sets the document name on its QPrinter before printing,
    // because that name is the title waitForPdf and pdfsTitled search for.
    std::unique_ptr<Printer> m_printer;
};

void TestPrintEngine::initTestCase()
{
    DisplayFont::install();
    m_printer = std::make_unique<Printer>();
    // On CI a missing queue fails the whole run instead of skipping it, so the tests cannot pass
    // there without printing anything.
    if (!m_printer->isAvailable()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("no CUPS printer: scripts/start-printer should have started one");
        QSKIP("no CUPS printer here; start one with scripts/start-printer (as root)");
    }
}

// Prints and returns the path of the resulting PDF. Returns an empty string if the job never
// started or stopped short, so a caller's single isEmpty check covers both failures.
QString TestPrintEngine::print(const RichTextBox &box, const PageSettings &settings, const char *what)
{
    const QString title = uniqueTitle(what);
    m_printer->printer().setDocName(title);
    const printing::PrintResult result = printing::printDocument(box, m_printer->printer(), settings);
    if (!result.started || !result.complete)
        return QString();
    return waitForPdf(title);
}

// Unlike the other tests this calls printDocument directly rather than print(), because it also
// checks result.pages against the page count found in the PDF.
void TestPrintEngine::threePagesAreOneJobInOrder()
{
    // About fifty 12 point lines fit between 25 mm margins on A4: 130 lines make three pages.
    RichTextBox box;
    numberedLines(box, 130);
    const QString title = uniqueTitle("three");
    m_printer->printer().setDocName(title);
    const printing::PrintResult result = printing::printDocument(box, m_printer->printer(), PageSettings());
    QVERIFY(result.complete);
    QCOMPARE(result.pages, 3);
    const QString pdf = waitForPdf(title);
    QVERIFY2(!pdf.isEmpty(), "no PDF from the printer");
    // Exactly one PDF with this title shows that the three pages went out as one job, not as one
    // job per page.
    QCOMPARE(pdfsTitled(title).size(), 1);
    QCOMPARE(pageCount(pdf), 3);

    QStringList lines;
    int pagesWithText = 0;
    // Lines from all pages are joined in page order. Empty lines are skipped and each line is
    // trimmed, so only the numbered text remains to compare.
    for (const QString &page : pageTexts(pdf)) {
        const QStringList onPage = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Counts pages that hold any text at all, so a blank page among the three would make the
        // total fall below 3.
        pagesWithText += onPage.isEmpty() ? 0 : 1;
        for (const QString &l : onPage)
            lines.append(l.trimmed());
    }
    QCOMPARE(pagesWithText, 3);
    QCOMPARE(lines.size(), 130);
    for (int i = 0; i < 130; ++i)
        QCOMPARE(lines[i], QStringLiteral("Line %1").arg(i + 1, 3, 10, QLatin1Char('0')));
}

// Margins are in millimetres. Each row changes a different edge, so a margin applied to the wrong
// side shows up as a mismatch.
void TestPrintEngine::marginsCountFromThePaperEdges_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("right");
    QTest::newRow("default margins") << 25 << 25 << 25;
    QTest::newRow("left 40 mm") << 40 << 25 << 25;
    QTest::newRow("top 40 mm, right 60 mm") << 25 << 40 << 60;
}

void TestPrintEngine::marginsCountFromThePaperEdges()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, right);
    RichTextBox box;
    QTextCursor c(box.document());
    // "Margin" is the first word in the PDF. Its box gives the left and top edges of the text
    // area.
    c.insertText(QStringLiteral("Margin"), latin());
    c.insertBlock();
    // Eighty words do not fit on one line. The wrapped line runs close to the right margin, which
    // lets the test measure where that margin is.
    QString longLine;
    for (int i = 0; i < 80; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    c.insertText(longLine, latin());
    PageSettings settings;
    settings.leftMargin = left;
    settings.topMargin = top;
    settings.rightMargin = right;
    const QString pdf = print(box, settings, "margins");
    QVERIFY(!pdf.isEmpty());

    const QList<Word> all = words(pdf);
    QVERIFY(!all.isEmpty());
    const Word &first = all.first();
    QCOMPARE(first.text, QStringLiteral("Margin"));
    // A4 is 210 mm wide; the line's top is where the text rectangle begins.
    QVERIFY2(std::abs(millimetres(first.box.left()) - left) <= 1.0,
             qPrintable(QString::number(millimetres(first.box.left()))));
    // The top of the first word's box must be within 1 mm of the top margin, measured from the
    // paper's top edge.
    QVERIFY2(std::abs(millimetres(first.box.top()) - top) <= 1.0,
             qPrintable(QString::number(millimetres(first.box.top()))));
    // The rightmost word edge may pass the margin by at most 0.5 mm and must lie within 20 mm of
    // it. For a 60 mm right margin that is between 130 and 150.5 mm.
    double rightmost = 0;
    for (const Word &w : all)
        rightmost = std::max(rightmost, millimetres(w.box.right()));
    QVERIFY2(rightmost <= 210 - right + 0.5 && rightmost > 210 - right - 20,
             qPrintable(QString::number(rightmost)));
}

// Text in DisplayFont must reach the PDF with that font embedded, not replaced by a substitute.
void TestPrintEngine::displayFontIsEmbedded()
{
    QVERIFY(DisplayFont::isAvailable());
    RichTextBox box;
    QTextCharFormat bengali;
    bengali.setFontFamilies({QString::fromLatin1(DisplayFont::Family)});
    bengali.setFontPointSize(15.75);
    QTextCursor(box.document()).insertText(QStringLiteral("\u00a1\u00e8\u00c9 \u00ab\u00cb\u00d1"), bengali);
    const QString pdf = print(box, PageSettings(), "bengali");
    QVERIFY(!pdf.isEmpty());
    QString fonts;
    // fontEmbedded writes the fonts it found into the string, which becomes the failure message.
    QVERIFY2(fontEmbedded(pdf, QLatin1String(DisplayFont::Family), &fonts), qPrintable(fonts));
}

// A header and a footer are set, yet the PDF text must contain only the body, so neither is
// printed on paper.
void TestPrintEngine::headerAndFooterStayOffPaper()
{
    RichTextBox box;
    QTextCursor(box.document()).insertText(QStringLiteral("Body text"), latin());
    PageSettings settings;
    settings.pageHeader = QStringLiteral("HeaderMark ^N");
    settings.pageFooter = QStringLiteral("FooterMark");
    const QString pdf = print(box, settings, "header");
    QVERIFY(!pdf.isEmpty());
    const QString text = pageTexts(pdf).join(QString());
    QVERIFY(text.contains(QLatin1String("Body text")));
    QVERIFY(!text.contains(QLatin1String("HeaderMark")));
    QVERIFY(!text.contains(QLatin1String("FooterMark")));
}

void TestPrintEngine::printDialogChoosesAndCancels()
{
    RichTextBox box;
    QTextCursor(box.document()).insertText(QStringLiteral("Through the dialog"), latin());
    QWidget parent;

    const QString cancelled = uniqueTitle("cancel");
    m_printer->printer().setDocName(cancelled);
    {
        bool pageRangeOffered = true;
        // The callback gets the modal widget. It records whether the dialog offers a page range,
        // then rejects the dialog.
        testsupport::ModalAnswer answer([&](QWidget *w) {
            auto *dialog = qobject_cast<QPrintDialog *>(w);
            if (dialog)
                pageRangeOffered = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            static_cast<QDialog *>(w)->reject();
        });
        QVERIFY(!printing::printText(box, *m_printer, PageSettings(), &parent));
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().className, QStringLiteral("QPrintDialog"));
        // pageRangeOffered starts out true. If the widget was not a QPrintDialog, it stays true
        // and this check fails.
        QVERIFY(!pageRangeOffered);
    }

    const QString accepted = uniqueTitle("dialog");
    m_printer->printer().setDocName(accepted);
    {
        testsupport::ModalAnswer answer([](QWidget *w) { static_cast<QDialog *>(w)->accept(); });
        QVERIFY(printing::printText(box, *m_printer, PageSettings(), &parent));
        QVERIFY(answer.answered());
    }
    const QString pdf = waitForPdf(accepted);
    QVERIFY(!pdf.isEmpty());
    QVERIFY(pageTexts(pdf).join(QString()).contains(QLatin1String("Through the dialog")));
    // This is checked after the accepted job's PDF has arrived. No PDF carrying the cancelled
    // title may exist.
    QVERIFY(pdfsTitled(cancelled).isEmpty()); // the cancelled one never became a job
}

void TestPrintEngine::pictureTallerThanThePageEndsTheJob()
{
    RichTextBox box;
    QTextDocument *doc = box.document();
    fillWithTallPicture(doc);

    const QString title = uniqueTitle("tall");
    m_printer->printer().setDocName(title);
    const printing::PrintResult result = printing::printDocument(box, m_printer->printer(), PageSettings());
    // The job starts but does not complete. Its PDF still holds the text before the picture and
    // none of the text after it.
    QVERIFY(result.started);
    QVERIFY(!result.complete);
    const QString pdf = waitForPdf(title);
    QVERIFY(!pdf.isEmpty());
    const QString text = pageTexts(pdf).join(QString());
    QVERIFY(text.contains(QLatin1String("Before")));
    QVERIFY(!text.contains(QLatin1String("After")));

    // Printed through the dialog, the user is told the job stopped short.
    const QString told = uniqueTitle("tall-told");
    m_printer->printer().setDocName(told);
    QWidget parent;
    std::unique_ptr<testsupport::ModalAnswer> warning;
    // When the print dialog appears, the callback first arms a second answer for the warning box
    // and then accepts the dialog. That way the answer is already waiting when the warning opens
    // during printing.
    testsupport::ModalAnswer dialog([&](QWidget *w) {
        warning = std::make_unique<testsupport::ModalAnswer>(QMessageBox::Ok);
        static_cast<QDialog *>(w)->accept();
    });
    QVERIFY(printing::printText(box, *m_printer, PageSettings(), &parent));
    // The warning's answer exists only if the print dialog's callback ran, so both are checked
    // together.
    QVERIFY(dialog.answered() && warning && warning->answered());
    QCOMPARE(warning->seen().title, QStringLiteral("Quillora"));
    QVERIFY2(warning->seen().text.startsWith(QLatin1String("Printing stopped at page 2")),
             qPrintable(warning->seen().text));
    QVERIFY(!waitForPdf(told).isEmpty());
}

void TestPrintEngine::printerReportsItsPaper()
{
    // The test queue prints on A4 unless told otherwise.
    QPrinter &p = m_printer->printer();
    // The page layout is saved here and put back at the end, because the QPrinter is shared with
    // the other tests.
    const QPageLayout saved = p.pageLayout();
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Portrait);
    // 9 is the code that the paper-code table in tst_without_printer expects for A4.
    QCOMPARE(m_printer->paperSize(), 9);
    QCOMPARE(m_printer->orientation(), int(Printer::Portrait));
    // 210 x 297 mm, which the printer may round to whole points (595 x 842)
    QVERIFY2(std::abs(m_printer->width() - 11906) <= 10, qPrintable(QString::number(m_printer->width())));
    QVERIFY2(std::abs(m_printer->height() - 16838) <= 10, qPrintable(QString::number(m_printer->height())));
    const QSize portrait(m_printer->width(), m_printer->height());
    // The printable width must be less than the paper width but more than 10000, so only a modest
    // unprintable border passes.
    QVERIFY(m_printer->scaleWidth() < m_printer->width() && m_printer->scaleWidth() > 10000);
    const QPoint offset = Printer::physicalOffset(p);
    // The physical offset plus the printable width must fit within the paper width.
    QVERIFY(offset.x() + m_printer->scaleWidth() <= m_printer->width());
    QVERIFY(offset.x() >= 0 && offset.y() >= 0);
    QVERIFY(!m_printer->deviceName().isEmpty());

    // Turning to landscape through the Printer wrapper must swap the reported width and height
    // exactly.
    m_printer->setOrientation(Printer::Landscape);
    QCOMPARE(m_printer->orientation(), int(Printer::Landscape));
    QCOMPARE(QSize(m_printer->width(), m_printer->height()), portrait.transposed());
    p.setPageLayout(saved);
}

QUILLORA_STANDIN_FONT_TEST_MAIN(TestPrintEngine, QApplication, standin::Flavour::Symbol)
#include "tst_print_engine.moc"
