#include "platform/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

constexpr double TwipsPerPoint = 20;

int twips(double points)
{
    return int(std::lround(points * TwipsPerPoint));
}

QPrinterInfo installed(const QString &name)
{
    return name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
}

} // namespace

Printer::Printer() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    followDefault();
}

Printer::~Printer() = default;

// Without a print server QPrinter quietly becomes a PDF writer with no name; once a printer
// exists again (or the chosen one is gone) the default printer takes its place.
// True when a printer exists.
bool Printer::followDefault() const
{
    const bool chosen = !installed(m_printer->printerName()).isNull();
    if (m_printer->outputFormat() == QPrinter::NativeFormat && chosen)
        return true;
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty())
        return chosen || !def.isNull(); // "print to file" chosen in the print dialog
    if (def.isNull())
        return chosen;
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setPrinterName(def.printerName());
    return true;
}

QPrinter &Printer::printer() const
{
    followDefault();
    return *m_printer;
}

bool Printer::isAvailable() const
{
    return followDefault();
}

int Printer::paperSize() const
{
    return isAvailable() ? paperCode(*m_printer) : 0;
}

int Printer::orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

void Printer::setOrientation(int orientation)
{
    m_printer->setPageOrientation(orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QString Printer::deviceName() const
{
    followDefault();
    return m_printer->printerName();
}

int Printer::scaleWidth() const
{
    return twips(m_printer->pageLayout().paintRect(QPageLayout::Point).width());
}

int Printer::scaleHeight() const
{
    return twips(m_printer->pageLayout().paintRect(QPageLayout::Point).height());
}

int Printer::paperWidth(const QPrinter &printer)
{
    return twips(printer.pageLayout().fullRect(QPageLayout::Point).width());
}

int Printer::paperHeight(const QPrinter &printer)
{
    return twips(printer.pageLayout().fullRect(QPageLayout::Point).height());
}

QPoint Printer::physicalOffset(const QPrinter &printer)
{
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    return QPoint(twips(paint.left()), twips(paint.top()));
}

int Printer::paperCode(const QPrinter &printer)
{
    const QPageSize size = printer.pageLayout().pageSize();
    // Qt knows the platform's code of every size the two share; the rest is a size of one's own.
    const int code = size.id() == QPageSize::Custom ? 0 : size.windowsId();
    return code > 0 ? code : UserDefinedPaper;
}
