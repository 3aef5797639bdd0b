/*
 * Turns a rich-text document into a PDF file by printing it through a QPrinter in PDF mode with
 * the shared page engine, so pages break as they would on paper and the page setup's header and
 * footer go into the margins. proposedPath picks the name the save dialog offers, paperOf picks
 * the page to print on, and exportPdf prints into a scratch file and then copies its bytes to the
 * chosen path.
 */
#include "print/pdf_export.h"

#include "platform/printer.h"
#include "platform/shell_info.h"
#include "print/page_model.h"
#include "print/page_settings.h"
#include "print/print_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

namespace pdfexport {

QString proposedPath(const QString &documentPath, int number, const QString &folder)
{
    // A document with no file yet, number 3 and folder "docs" give "docs/Untitled3.pdf".
    if (documentPath.isEmpty())
        return QDir(folder).filePath(QStringLiteral("Untitled%1.pdf").arg(number));
    const QFileInfo file(documentPath);
    QString base = file.completeBaseName();
    if (base.isEmpty()) // ".rtf": a name that is all extension
        base = file.fileName();
    // Only the last extension is replaced: "report.final.rtf" becomes "report.final.pdf" in the
    // same folder, and ".rtf" becomes ".rtf.pdf".
    return file.dir().filePath(base + QStringLiteral(".pdf"));
}

QPageLayout paperOf(Printer &printer)
{
    const QPageSize size = printer.isAvailable() ? printer.printer().pageLayout().pageSize()
                                                 : QPageSize(QPageSize::A4);
    const QPageLayout::Orientation orientation = printer.orientation() == Printer::Landscape
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    // The margins are zero here; the text margins come from the page settings inside exportPdf.
    return QPageLayout(size, orientation, QMarginsF());
}

Result exportPdf(const Source &source, const QPageLayout &paper, const PageSettings &settings,
                 const QString &path)
{
    Result result;
    // The temporary folder and the scratch file in it are removed when work goes out of scope, on
    // every return below.
    QTemporaryDir work;
    if (!work.isValid()) {
        result.why = work.errorString();
        return result;
    }
    const QString scratch = work.filePath(QStringLiteral("export.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(scratch);
    pdf.setPageLayout(paper);
    pdf.setDocName(pagemodel::fileNameOf(source.caption));
    pdf.setCreator(QStringLiteral("Quillora"));

    // Placeholders are filled from the caption, and CRLF pairs become single newlines before
    // drawing.
    auto expand = [&source](const QString &text) {
        QString shown = pagemodel::expandHeaderFooter(text, source.caption);
        return shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    };
    const printing::PageFrame frame{expand(settings.pageHeader), expand(settings.pageFooter),
                                    source.frameFont};
    const printing::PrintResult printed = printing::printRichText(*source.text, pdf,
                                                                  printing::marginsOf(settings), &frame);
    if (!printed.started) {
        result.why = QStringLiteral("The PDF could not be made.");
        return result;
    }
    QByteArray bytes;
    // If the read or the write fails, written stays false and why holds the reason ShellInfo gave.
    if (!ShellInfo::readFile(scratch, &bytes, &result.why) || !ShellInfo::writeFile(path, bytes, &result.why))
        return result;
    result.written = true;
    result.complete = printed.complete;
    return result;
}

} // namespace pdfexport
