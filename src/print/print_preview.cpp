/*
 * A print preview dialog that shows one page at a time at five zoom levels. load puts the page
 * header and footer around the document's text in a scratch control and lays that out with
 * PreviewPages at the printer's page size. It then draws the first page and scales that one image
 * into five labels, one per level, inside a grey viewport. Zooming only shows another label, while
 * changing the page draws that page again and rescales all five. relayout places the scroll bars,
 * viewport and pictures from preview::frame and runs on every resize; the scroll bars move the
 * visible label inside the viewport.
 */
#include "print/print_preview.h"

#include "codepage/units.h"
#include "editor/rich_text_box.h"
#include "platform/app_paths.h"
#include "platform/printer.h"
#include "print/page_model.h"
#include "print/page_settings.h"
#include "print/preview_pages.h"
#include "print/preview_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

namespace {

// The top of the viewport and of the vertical bar, below the row of buttons.
constexpr int ViewportTop = units::twipsToPixels(480);

int px(int twips)
{
    return units::twipsToPixels(twips);
}

// The hourglass while pages are laid out; the normal pointer again on every way out.
class BusyPointer
{
public:
    // Held in an optional, so load and choosePage can reset it before a message box and the box
    // shows the normal pointer.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

QIcon icon(const char *name)
{
    return QIcon(AppPaths::dataFolder() + QStringLiteral("icons/") + QLatin1String(name)
                 + QStringLiteral(".svg"));
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(const Source &source, Printer &printer, const PageSettings &settings,
                                       QWidget *parent)
    : QDialog(parent), m_source(source), m_printer(printer), m_settings(settings)
{
    setObjectName(QStringLiteral("DocPreview"));
    setWindowTitle(QStringLiteral(
        "Print Preview (Note: This is only to give you the idea of the margins. Please wait for updates.)"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // Positions and sizes below are in twips, turned into pixels by px; relayout later replaces
    // the places of the viewport and bars.
    resize(px(9690), px(6540));

    m_print = button("cmdPrint", QStringLiteral("&Print"), QStringLiteral("Print"), 120);
    m_print->setIcon(icon("Print"));
    m_next = button("cmdNextPage", QStringLiteral("&Next Page"), QStringLiteral("Next page"), 1320);
    m_previous = button("cmdPrevPage", QStringLiteral("Pre&v Page"), QStringLiteral("Prev page"), 2520);
    m_zoomIn = button("cmdZoomIn", QStringLiteral("Zoom &In"), QStringLiteral("Zoom in"), 3720);
    m_zoomIn->setIcon(icon("ZoomIn"));
    m_zoomOut = button("cmdZoomOut", QStringLiteral("Zoom &Out"), QStringLiteral("Zoom out"), 4920);
    m_zoomOut->setIcon(icon("ZoomOut"));
    m_close = button("cmdClose", QStringLiteral("&Close"), QString(), 6120);

    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->move(px(7380), px(120));
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("cboScale"));
    m_scale->setGeometry(px(7560), px(60), px(855), px(315));
    auto *number = new QLabel(QStringLiteral("#"), this);
    number->move(px(8580), px(120));
    m_pageBox = new QComboBox(this);
    m_pageBox->setObjectName(QStringLiteral("cboPageNo"));
    m_pageBox->setGeometry(px(8760), px(60), px(825), px(315));

    m_viewport = new QWidget(this);
    m_viewport->setObjectName(QStringLiteral("PicZ"));
    m_viewport->setAutoFillBackground(true);
    QPalette grey = m_viewport->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    m_viewport->setPalette(grey);
    m_viewport->setGeometry(0, ViewportTop, px(9345), px(5325));
    // There are five labels, one per zoom level, all hidden until showZoom picks one; the scaled
    // page fills each label's inside, within its box frame.
    for (int level = 1; level <= preview::ZoomLevels; ++level) {
        auto *pic = new QLabel(m_viewport);
        pic->setObjectName(QStringLiteral("Pic%1").arg(level));
        pic->setFrameShape(QFrame::Box);
        pic->setLineWidth(1);
        pic->setAutoFillBackground(true);
        pic->setBackgroundRole(QPalette::Base);
        pic->hide();
        m_pictures[level - 1] = pic;
    }

    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QStringLiteral("VScroll1"));
    m_vertical->setGeometry(px(9360), ViewportTop, px(255), px(5295));
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("HScroll1"));
    m_horizontal->setGeometry(0, px(5880), px(9375), px(255));
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("stBar"));
    m_status->setSizeGripEnabled(false);
    m_pagePanel = new QLabel(QStringLiteral("Page "), m_status);
    m_totalPanel = new QLabel(QStringLiteral("Tot. Page"), m_status);
    m_status->addWidget(m_pagePanel, 1);
    m_status->addWidget(m_totalPanel, 1);
    // A fixed height keeps the status bar's height, which relayout reads, the same through
    // resizes.
    m_status->setFixedHeight(px(300));

    connect(m_print, &QPushButton::clicked, this, [this] {
        // The preview does not print by itself; the source's callback does, and the dialog then
        // closes as accepted.
        if (m_source.print)
            m_source.print();
        accept();
    });
    connect(m_close, &QPushButton::clicked, this, &PrintPreviewDialog::reject);
    connect(m_next, &QPushButton::clicked, this, [this] { stepPage(1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { stepPage(-1); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] {
        // Zooming in means a lower level: level 2 is the page at its size, and level 1 is the
        // largest.
        if (m_level > 1)
            setLevel(m_level - 1);
    });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] {
        if (m_level >= 1 && m_level < preview::ZoomLevels)
            setLevel(m_level + 1);
    });
    // Combo box positions are levels and pages less one.
    connect(m_scale, &QComboBox::activated, this, [this](int index) { setLevel(index + 1); });
    connect(m_pageBox, &QComboBox::activated, this, [this](int index) { choosePage(index + 1); });
    connect(m_vertical, &QScrollBar::valueChanged, this, &PrintPreviewDialog::scrollVertically);
    connect(m_horizontal, &QScrollBar::valueChanged, this, &PrintPreviewDialog::scrollHorizontally);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

QPushButton *PrintPreviewDialog::button(const char *name, const QString &text, const QString &tip, int left)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setGeometry(px(left), px(60), px(1215), px(375));
    return b;
}

void PrintPreviewDialog::open(const Source &source, Printer &printer, const PageSettings &settings,
                              QWidget *parent, bool checkPrinterFirst)
{
    // The early check gives the preview's own message; load still checks the printer itself.
    if (checkPrinterFirst && !printer.isAvailable()) {
        QMessageBox::critical(parent, QStringLiteral("Quillora"),
                              QStringLiteral("No printer found! Preview not possible."));
        return;
    }
    PrintPreviewDialog dialog(source, printer, settings, parent);
    // Centres the dialog on the screen's free area before it is shown.
    if (const QScreen *screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.load();
    dialog.exec();
}

int PrintPreviewDialog::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

int PrintPreviewDialog::currentPage() const
{
    return m_pageBox->currentIndex() + 1;
}

bool PrintPreviewDialog::load()
{
    // Placed once before loading, so the bars and viewport stand right even if loading fails.
    relayout();
    std::optional<BusyPointer> busy;
    // Every failure drops the busy pointer first, then reports.
    auto fail = [&] {
        busy.reset();
        QMessageBox::critical(this, QStringLiteral("Quillora"), QStringLiteral("No printer found!"));
        return false;
    };
    if (!m_source.document || !m_source.scratch)
        return fail();
    const QString header = pagemodel::expandHeaderFooter(m_settings.pageHeader, m_source.caption);
    const QString footer = pagemodel::expandHeaderFooter(m_settings.pageFooter, m_source.caption);
    // The scratch control gets the header, the document's text and the footer as one CRLF text, so
    // the pages laid out below contain them.
    m_source.scratch->setCrlfText(pagemodel::framedText(header, m_source.document->crlfText(), footer));
    busy.emplace();
    if (!m_printer.isAvailable())
        return fail();

    // The printer's scale size is taken as twips, as zoomPicture and pixels expect; the layout
    // picture is the page at 100%, the same size as level 2's label.
    const QSize page(m_printer.scaleWidth(), m_printer.scaleHeight());
    for (int level = 1; level <= preview::ZoomLevels; ++level)
        m_pictures[level - 1]->resize(preview::pixels(preview::zoomPicture(level, page)));
    m_pages = std::make_unique<PreviewPages>(*m_source.scratch, m_settings, preview::pixels(page));

    // Counting lays out every page once, the long step, done under the busy pointer.
    const int count = m_pages->count();
    m_totalPanel->setText(QStringLiteral("Total Pages: %1").arg(count));
    m_pageBox->clear();
    for (int i = 1; i <= count; ++i)
        m_pageBox->addItem(QString::number(i));
    m_pageBox->setCurrentIndex(0);
    m_pagePanel->setText(QStringLiteral("Page ") + m_pageBox->currentText());
    updateNavigation();
    // Provisional ranges; the relayout at the end of load replaces them once a level is set and a
    // picture can be measured.
    m_vertical->setMaximum(100);
    m_horizontal->setMaximum(100);
    m_scale->clear();
    for (int level = 1; level <= preview::ZoomLevels; ++level)
        m_scale->addItem(preview::zoomEntry(level));
    // Starts on the last entry, "25", the smallest picture.
    m_scale->setCurrentIndex(preview::FirstZoomLevel - 1);

    // Page 1 is drawn once at the page's size; stretchPictures makes every level's picture from
    // it.
    m_page = m_pages->draw(1);
    const bool stretched = stretchPictures();
    busy.reset();
    if (!stretched) {
        sizingFailed();
        return false;
    }
    // Setting the level only now, after the pictures are ready, gives the relayout below a picture
    // to measure for the scroll ranges.
    m_level = preview::FirstZoomLevel;
    applyZoomButtons();
    showZoom();
    relayout();
    return true;
}

bool PrintPreviewDialog::stretchPictures()
{
    for (QLabel *pic : m_pictures) {
        // Lets the window repaint between the five scalings while the user's input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QSize inside = pic->contentsRect().size();
        // The labels already have the zoomed sizes, so the page is stretched to fill each inside
        // exactly; an equal size skips scaling.
        const QImage scaled = inside == m_page.size()
                                  ? m_page
                                  : m_page.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A null scaled image ends load or the page change with the sizing message.
        if (scaled.isNull())
            return false;
        pic->setPixmap(QPixmap::fromImage(scaled));
    }
    return true;
}

void PrintPreviewDialog::sizingFailed()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillora"),
                    QStringLiteral("Error occurred in sizing images. Cannot continue"), QMessageBox::Ok,
                    this);
    box.exec();
}

void PrintPreviewDialog::showZoom()
{
    // Only the current level's label is visible.
    for (int level = 1; level <= preview::ZoomLevels; ++level)
        m_pictures[level - 1]->setVisible(level == m_level);
    if (m_level >= 1) // the picture shown stands where the vertical bar says
        scrollVertically(m_vertical->value());
}

void PrintPreviewDialog::updateNavigation()
{
    // Reads the page box's selection, so the page box must be set before this is called.
    const preview::Navigation nav = preview::navigation(pageCount(), currentPage());
    m_previous->setEnabled(nav.previous);
    m_next->setEnabled(nav.next);
}

void PrintPreviewDialog::applyZoomButtons()
{
    m_zoomIn->setEnabled(preview::canZoomIn(m_level));
    m_zoomOut->setEnabled(preview::canZoomOut(m_level));
}

void PrintPreviewDialog::setLevel(int level)
{
    // Only which ready picture is shown changes: zooming lays nothing out.
    m_level = std::clamp(level, 1, preview::ZoomLevels);
    // Keeps the scale box showing the level, also when a button changed it.
    m_scale->setCurrentIndex(m_level - 1);
    applyZoomButtons();
    showZoom();
    // relayout gives the bars the new picture's ranges and centres the picture.
    relayout();
}

void PrintPreviewDialog::choosePage(int page)
{
    // There is nothing to draw before load has made the pages.
    if (!m_pages)
        return;
    // The page box and the status text are updated first, because updateNavigation reads the page
    // box.
    m_pageBox->setCurrentIndex(page - 1);
    m_pagePanel->setText(QStringLiteral("Page ") + m_pageBox->currentText());
    updateNavigation();
    std::optional<BusyPointer> busy(std::in_place);
    // One page layout from the recorded start; the five labels are then rescaled from it.
    m_page = m_pages->draw(page);
    const bool stretched = stretchPictures();
    busy.reset();
    if (!stretched) {
        sizingFailed();
        return;
    }
    showZoom();
}

void PrintPreviewDialog::stepPage(int delta)
{
    const int page = currentPage() + delta;
    // A step past either end is ignored: page 1 with delta -1 gives 0.
    if (pageCount() <= 1 || page < 1 || page > pageCount())
        return;
    choosePage(page);
}

void PrintPreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Resizing refits the bars and viewport and centres the picture again.
    relayout();
}

void PrintPreviewDialog::relayout()
{
    preview::FrameInput in;
    in.inside = size();
    in.top = ViewportTop;
    in.statusHeight = m_status->height();
    in.barWidth = m_vertical->width();
    in.barHeight = m_horizontal->height();
    // Without a current level no picture is measured, and the scroll ranges stay as they are.
    if (m_level >= 1)
        in.picture = m_pictures[m_level - 1]->size();
    const std::optional<preview::Frame> f = preview::frame(in);
    // A dialog 105 pixels wide or 70 high or smaller keeps its last placement.
    if (!f)
        return;
    // The status bar is pinned to the bottom edge at its fixed height.
    m_status->setGeometry(0, height() - in.statusHeight, width(), in.statusHeight);
    m_vertical->setGeometry(f->verticalBar);
    m_horizontal->setGeometry(f->horizontalBar);
    m_viewport->setGeometry(f->viewport);
    if (in.picture) {
        m_vertical->setMaximum(f->vertical.maximum);
        m_vertical->setPageStep(f->vertical.largeChange);
        m_vertical->setSingleStep(f->vertical.smallChange);
        m_horizontal->setMaximum(f->horizontal.maximum);
        m_horizontal->setPageStep(f->horizontal.largeChange);
        m_horizontal->setSingleStep(f->horizontal.smallChange);
        // Every relayout puts the horizontal bar at its middle. For a viewport of 500 and a
        // picture of 801 the maximum is 301 and the value 150, and pictureLeft gives -150, so the
        // bar and the centring agree.
        m_horizontal->setValue(f->horizontalValue);
    }
    // All labels, hidden ones too, are centred across; their vertical place is kept.
    for (QLabel *pic : m_pictures)
        pic->move(preview::pictureLeft(f->viewport.width(), pic->width()), pic->y());
}

void PrintPreviewDialog::scrollVertically(int value)
{
    if (m_level >= 1) {
        QLabel *pic = m_pictures[m_level - 1];
        // The bar's value is how far the picture's top sits above the viewport's top.
        pic->move(pic->x(), -value);
    }
}

void PrintPreviewDialog::scrollHorizontally(int value)
{
    if (m_level >= 1) {
        QLabel *pic = m_pictures[m_level - 1];
        // The picture's left moves to minus the bar's value, replacing its centred place.
        pic->move(-value, pic->y());
    }
}
