/*
 * Lays a text control's content out page by page into images the size of the preview's page
 * picture. count walks the text once with a measuring image and records each page's first
 * character in m_starts. draw then lays out only the page asked for, from its recorded start, into
 * a fresh white image with a painter. Both paths go through layOut, which also counts the layouts.
 */
#include "print/preview_pages.h"

#include "codepage/units.h"
#include "editor/rich_text_box.h"
#include "print/page_settings.h"
#include "print/preview_rules.h"
#include "print/print_engine.h"

#include <QCoreApplication>
#include <QPainter>

PreviewPages::PreviewPages(const RichTextBox &box, const PageSettings &settings, QSize picturePixels)
    : m_box(box), m_pixels(picturePixels)
{
    // Margins count from the picture's edges, so right and bottom are the far edge less the
    // margin, all in twips.
    const int width = units::pixelsToTwips(picturePixels.width());
    const int height = units::pixelsToTwips(picturePixels.height());
    const printing::Margins margins = printing::marginsOf(settings);
    m_left = margins.left;
    m_top = margins.top;
    m_right = width - margins.right;
    m_bottom = height - margins.bottom;
}

QImage PreviewPages::blankPicture(QSize pixels)
{
    // expandedTo keeps a zero or empty size from making a null image; 96 dots per inch rounds to
    // 3780 dots per metre.
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(96 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    return image;
}

int PreviewPages::layOut(int start, QImage &picture, bool render)
{
    // The painter exists only when rendering and ends when layOut returns, so draw gets a finished
    // image.
    std::optional<QPainter> painter;
    if (render)
        painter.emplace(&picture);
    RichTextBox::PageRange range;
    range.painter = painter ? &*painter : nullptr;
    range.target = &picture;
    range.left = m_left;
    range.top = m_top;
    range.right = m_right;
    range.bottom = m_bottom;
    range.start = start;
    ++m_layouts;
    return m_box.formatRange(range);
}

int PreviewPages::count()
{
    QImage measure = blankPicture(QSize(1, 1)); // only its resolution counts
    const int length = m_box.textLength();
    // Every count starts again from character 0.
    m_starts = {0};
    for (;;) {
        const int next = layOut(m_starts.last(), measure, false);
        // Stops at the end of the text, or when a page took nothing (next no later than its
        // start), so count always keeps at least one start.
        if (next >= length || next <= m_starts.last())
            break;
        m_starts.append(next);
        // Let the window repaint between pages; the user's clicks wait until the count is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return pageCount();
}

QImage PreviewPages::draw(int page)
{
    // Drawing before counting counts first, so m_starts is not empty below.
    if (m_starts.isEmpty())
        count();
    QImage picture = blankPicture(m_pixels);
    const int index = std::clamp(page, 1, pageCount()) - 1;
    layOut(m_starts.at(index), picture, true);
    return picture;
}
