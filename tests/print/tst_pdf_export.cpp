// File > Export as PDF in a real document window, with no print server to ask (this test runs
// with CUPS_SERVER pointing nowhere): the file read back with poppler's tools.

#include "print_check.h"
#include "support/document_window_fixture.h"
#include "support/modal_answer.h"
#include "support/standin_font.h"

#include "document/print_commands.h"
#include "fonts/display_font.h"
#include "platform/file_dialog.h"
#include "print/pdf_export.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTextCursor>
#include <QtTest>

using namespace printcheck;
using testsupport::DocumentWindowFixture;
using testsupport::ModalAnswer;

namespace {

// Its words are separated by a single space, and the layout check expects them as separate words
// in that order.
const QString Bengali = QStringLiteral("\u00a1\u00e8\u00c9 \u00ab\u00cb\u00d1");

// File > Export as PDF, choosing `path` in its file dialog. `beforeChoosing` runs while the
// dialog is still open, to arm the answer to a box that choosing brings. False when no file
// dialog came.
bool exportTo(DocumentWindowFixture &fx, const QString &path,
              const std::function<void()> &beforeChoosing = {})
{
    // The callback runs when the next modal window opens; beforeChoosing arms the answer for any
    // box that choosing the file brings up, because that box opens before the choice returns.
    ModalAnswer answer([&](QWidget *w) {
        if (beforeChoosing)
            beforeChoosing();
        testsupport::chooseFile(path)(w);
    });
    fx->action(QStringLiteral("mnuexportpdf"))->trigger();
    // Fails both when nothing modal opened and when the window that opened was not a file dialog.
    return answer.answered() && answer.seen().className == QLatin1String("QFileDialog");
}

QSizeF pageSizeOf(const QString &pdf)
{
    // MultilineOption lets ^ match at the start of any line of pdfinfo's report; the two captures
    // are the width and height in points.
    const QRegularExpressionMatch m = QRegularExpression(
                                          QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+)"),
                                          QRegularExpression::MultilineOption)
                                          .match(run(QStringLiteral("pdfinfo"), {pdf}));
    // An empty size on no match makes the callers' size comparisons fail rather than pass.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void proposedPath_data();
    void proposedPath();
    void documentReadsBackInPageLayout();
    void paperWithoutAPrinter_data();
    void paperWithoutAPrinter();
    void dialogProposesAndForgets();
    void unwritableFileIsNamed();
    void existingFileIsReplaced();
    void pictureTallerThanThePageIsSaid();
};

void TestPdfExport::initTestCase()
{
    // Export must work with no print server at all, so a CUPS_SERVER that points nowhere is
    // required rather than assumed.
    QVERIFY2(qEnvironmentVariableIsSet("CUPS_SERVER"),
             "run with CUPS_SERVER set to a socket that does not exist");
    DisplayFont::install();
    QVERIFY(DisplayFont::isAvailable());
}

void TestPdfExport::proposedPath_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("expected");
    // An untitled document gets its number (7 here) and the folder last used by the dialog.
    QTest::newRow("untitled, in the dialog's folder") << QString() << QStringLiteral("/last/Untitled7.pdf");
    QTest::newRow("rtf") << QStringLiteral("/docs/Letter.rtf") << QStringLiteral("/docs/Letter.pdf");
    // Only the last extension is replaced.
    QTest::newRow("two dots") << QStringLiteral("/docs/a.b.rtf") << QStringLiteral("/docs/a.b.pdf");
    QTest::newRow("no extension") << QStringLiteral("/docs/notes") << QStringLiteral("/docs/notes.pdf");
    // A name that is only a dot and an extension counts as having no extension, so ".pdf" is
    // appended after it.
    QTest::newRow("only an extension") << QStringLiteral("/docs/.rtf") << QStringLiteral("/docs/.rtf.pdf");
}

void TestPdfExport::proposedPath()
{
    QFETCH(QString, document);
    QFETCH(QString, expected);
    QCOMPARE(pdfexport::proposedPath(document, 7, QStringLiteral("/last")), expected);
}

void TestPdfExport::documentReadsBackInPageLayout()
{
    DocumentWindowFixture fx;
    fx.host.page.pageHeader = QStringLiteral("HeadMark ^N");
    fx.host.page.pageFooter = QStringLiteral("FootMark");
    // Sixty 12 point lines take two A4 pages between 25 mm margins; Bengali in the display font
    // (the document's own format) after the fifth.
    QTextCursor c(fx.text()->document());
    QStringList expected;
    for (int i = 1; i <= 60; ++i) {
        if (i > 1)
            c.insertBlock();
        const QString line = QStringLiteral("Line%1").arg(i, 2, 10, QLatin1Char('0'));
        // latin() is used for these lines and the document's default format for the Bengali, so
        // the PDF has to carry both fonts.
        c.insertText(line, latin());
        expected << line;
        if (i == 5) {
            c.insertBlock();
            c.insertText(Bengali, fx->document()->defaultCharFormat());
            // The Bengali line is checked word by word, just as the PDF reader splits it.
            expected << Bengali.split(QLatin1Char(' '));
        }
    }
    const QString pdf = fx.path(QStringLiteral("out.pdf"));
    QVERIFY(exportTo(fx, pdf));
    QVERIFY(QFileInfo::exists(pdf));

    QCOMPARE(pageCount(pdf), 2);
    const QSizeF a4 = pageSizeOf(pdf);
    // A4 is 210 x 297 mm, which at 72 points per 25.4 mm is 595.3 x 841.9 points; one point of
    // slack absorbs rounding.
    QVERIFY2(std::abs(a4.width() - 595.3) < 1 && std::abs(a4.height() - 841.9) < 1,
             qPrintable(QString::number(a4.width())));

    QString fonts;
    // On failure the message shows the fonts that were found in the file.
    QVERIFY2(fontEmbedded(pdf, QLatin1String(DisplayFont::Family), &fonts), qPrintable(fonts));

    // The body in order, between the margins; header above it and footer below it on each page.
    QStringList body;
    QList<int> headerPages, footerPages;
    for (const Word &w : words(pdf)) {
        const double top = millimetres(w.box.top()), bottom = millimetres(w.box.bottom());
        // "Untitled:1" is the header's "^N" expanded for the unsaved document, so it marks each
        // page that has a header.
        if (w.text == QLatin1String("HeadMark") || w.text == QLatin1String("Untitled:1")) {
            // A header word must end above the 25 mm top margin, and a footer word must start
            // below 297 - 25 = 272 mm.
            QVERIFY2(bottom <= 25, qPrintable(w.text + QString::number(bottom)));
            if (w.text == QLatin1String("Untitled:1"))
                headerPages << w.page;
        } else if (w.text == QLatin1String("FootMark")) {
            QVERIFY2(top >= 297 - 25, qPrintable(QString::number(top)));
            footerPages << w.page;
        } else {
            // pdftotext's boxes take the font's whole height, a little more than the line's.
            const double middle = (top + bottom) / 2;
            // The top bound is 24 rather than 25 to allow for that taller box; its middle is used
            // for the lower bound.
            QVERIFY2(top >= 24 && middle <= 297 - 25, qPrintable(w.text + QString::number(middle)));
            // Each "Line" word starts a line of its own, so its left edge must sit on the 25 mm
            // margin, within 1 mm.
            if (w.text.startsWith(QLatin1String("Line"))) // a line of its own
                QVERIFY2(std::abs(millimetres(w.box.left()) - 25) <= 1,
                         qPrintable(w.text + QString::number(millimetres(w.box.left()))));
            body << w.text;
        }
    }
    // The body words must appear in typing order across both pages, with none lost or repeated.
    QCOMPARE(body, expected);
    QCOMPARE(headerPages, QList<int>({1, 2}));
    QCOMPARE(footerPages, QList<int>({1, 2}));
}

void TestPdfExport::paperWithoutAPrinter_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("A4 portrait") << int(Printer::Portrait) << QSizeF(595.3, 841.9);
    QTest::newRow("A4 landscape") << int(Printer::Landscape) << QSizeF(841.9, 595.3);
}

void TestPdfExport::paperWithoutAPrinter()
{
    QFETCH(int, orientation);
    QFETCH(QSizeF, points);
    DocumentWindowFixture fx;
    // With no print server, the exported paper still follows the orientation chosen on the host's
    // printer.
    fx.host.printer().setOrientation(orientation);
    fx.text()->setCrlfText(QStringLiteral("Paper"));
    const QString pdf = fx.path(QStringLiteral("paper.pdf"));
    QVERIFY(exportTo(fx, pdf));
    const QSizeF size = pageSizeOf(pdf);
    QVERIFY2(std::abs(size.width() - points.width()) < 1 && std::abs(size.height() - points.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestPdfExport::dialogProposesAndForgets()
{
    DocumentWindowFixture fx;
    const QString rtf = fx.path(QStringLiteral("Letter.rtf"));
    fx->document()->setFilePath(rtf);
    // The file dialog shared with Save As; export has to leave its name, filter and filter index
    // as they were.
    FileDialog &shared = fx.host.dialog;
    shared.fileName = fx.path(QStringLiteral("Other.rtf"));
    shared.filter = QStringLiteral("RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt");
    shared.filterIndex = 2;

    QString title, proposed;
    QStringList filters;
    ModalAnswer answer([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        // The first selected file is the name the dialog proposes before the user changes
        // anything.
        proposed = dialog->selectedFiles().value(0);
        dialog->reject();
    });
    // exportPdf returns false when the file dialog is cancelled, and in that case no file is
    // written.
    QVERIFY(!printcommands::exportPdf(*fx.window));
    QVERIFY(answer.answered());
    QCOMPARE(title, QStringLiteral("Export as PDF"));
    QCOMPARE(filters, QStringList({QStringLiteral("PDF Files (*.pdf)")}));
    QCOMPARE(proposed, fx.path(QStringLiteral("Letter.pdf")));
    QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("Letter.pdf"))));
    // Save As after it still offers the documents' name and filter.
    QCOMPARE(shared.fileName, fx.path(QStringLiteral("Other.rtf")));
    QCOMPARE(shared.filterIndex, 2);
    QCOMPARE(shared.filter, QStringLiteral("RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt"));

    // A name typed without an extension gets ".pdf".
    fx.text()->setCrlfText(QStringLiteral("Typed name"));
    QVERIFY(exportTo(fx, fx.path(QStringLiteral("typed"))));
    QVERIFY(QFileInfo::exists(fx.path(QStringLiteral("typed.pdf"))));
}

void TestPdfExport::unwritableFileIsNamed()
{
    DocumentWindowFixture fx;
    fx.text()->setCrlfText(QStringLiteral("Nowhere to go"));
    // A folder that is a file: nobody, not even root, can create a file in it.
    QFile blocker(fx.path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = fx.path(QStringLiteral("blocker/out.pdf"));

    std::unique_ptr<ModalAnswer> message;
    // The warning comes after the file is chosen, while the file dialog's callback is still
    // running, so its answer is armed inside that callback.
    QVERIFY(exportTo(fx, path, [&] { message = std::make_unique<ModalAnswer>(QMessageBox::Ok); }));
    QVERIFY(message && message->answered());
    QCOMPARE(message->seen().title, QStringLiteral("Quillora"));
    QCOMPARE(message->seen().icon, QMessageBox::Warning);
    QVERIFY2(message->seen().text.startsWith(
                 QStringLiteral("The document could not be exported as \"%1\".\n").arg(path)),
             qPrintable(message->seen().text));
    // The fixed text around the path comes to 42 characters, so more than path + 45 means at least
    // four characters of reason follow.
    QVERIFY(message->seen().text.size() > path.size() + 45); // and says why
}

void TestPdfExport::existingFileIsReplaced()
{
    DocumentWindowFixture fx;
    const QString pdf = fx.path(QStringLiteral("again.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // 200000 bytes of filler are left on disk; unless the file is cut before writing, the result
    // would stay at least this long.
    old.write(QByteArray(200000, 'x')); // longer than the new file: nothing of it may stay
    old.close();
    fx.text()->setCrlfText(QStringLiteral("Second version"));

    std::unique_ptr<ModalAnswer> overwrite;
    // The Yes answer goes to the overwrite question, which the file dialog asks once the existing
    // file is chosen.
    QVERIFY(exportTo(fx, pdf, [&] { overwrite = std::make_unique<ModalAnswer>(QMessageBox::Yes); }));
    QVERIFY(overwrite && overwrite->answered()); // the file dialog asked first
    QCOMPARE(pageCount(pdf), 1);
    QVERIFY(pageTexts(pdf).join(QString()).contains(QLatin1String("Second version")));
    // A smaller file shows the old content was replaced rather than written over in place.
    QVERIFY(QFileInfo(pdf).size() < 200000);
}

void TestPdfExport::pictureTallerThanThePageIsSaid()
{
    DocumentWindowFixture fx;
    QTextDocument *doc = fx.text()->document();
    fillWithTallPicture(doc);

    const QString pdf = fx.path(QStringLiteral("tall.pdf"));
    std::unique_ptr<ModalAnswer> message;
    QVERIFY(exportTo(fx, pdf, [&] { message = std::make_unique<ModalAnswer>(QMessageBox::Ok); }));
    QVERIFY(message && message->answered());
    QCOMPARE(message->seen().icon, QMessageBox::Warning);
    QVERIFY2(message->seen().text.startsWith(
                 QStringLiteral("\"%1\" holds the document only up to a picture").arg(pdf)),
             qPrintable(message->seen().text));
    const QString text = pageTexts(pdf).join(QString());
    // The export keeps the text before the tall picture and stops there, so nothing after it
    // reaches the file.
    QVERIFY(text.contains(QLatin1String("Before")));
    QVERIFY(!text.contains(QLatin1String("After")));
}

QUILLORA_STANDIN_FONT_TEST_MAIN(TestPdfExport, QApplication, standin::Flavour::Symbol)
#include "tst_pdf_export.moc"
