/*
 * Pure calculations for the print preview window: zoom entries and their picture sizes, page
 * button states, scroll ranges, and where the bars, viewport and picture go inside the dialog.
 * Nothing here holds state; the dialog passes in sizes and applies the results.
 */
#include "print/preview_rules.h"

#include "codepage/units.h"
#include "print/page_model.h"

namespace preview {

namespace {

constexpr const char *Entries[ZoomLevels] = {"150", "100", "75", "50", "25"};
// Level 1 has no percentage here because zoomPicture scales it by the square root instead.
constexpr int Percent[ZoomLevels] = {0, 100, 75, 50, 25};
constexpr double SideOfOneAndAHalf = 1.2247449; // the square root of 1.5

} // namespace

QString zoomEntry(int level)
{
    // Levels outside 1 to ZoomLevels give a null QString.
    return level >= 1 && level <= ZoomLevels ? QString::fromLatin1(Entries[level - 1]) : QString();
}

int zoomLevelOf(const QString &entry)
{
    for (int level = 1; level <= ZoomLevels; ++level) {
        if (entry == QLatin1String(Entries[level - 1]))
            return level;
    }
    return 0;
}

QSize zoomPicture(int level, QSize page)
{
    using pagemodel::roundHalfEven;
    if (level == 1)
        return QSize(roundHalfEven(page.width() * SideOfOneAndAHalf),
                     roundHalfEven(page.height() * SideOfOneAndAHalf));
    // Levels other than 1 are clamped to 2 to ZoomLevels, so 0 or 9 still index the table; level 3
    // turns 1000 by 2000 into 750 by 1500.
    const int percent = Percent[std::clamp(level, 2, ZoomLevels) - 1];
    return QSize(roundHalfEven(percent * page.width() / 100.0),
                 roundHalfEven(percent * page.height() / 100.0));
}

QSize pixels(QSize twips)
{
    return QSize(pagemodel::roundHalfEven(units::twipsToPixelsF(twips.width())),
                 pagemodel::roundHalfEven(units::twipsToPixelsF(twips.height())));
}

Navigation navigation(int pageCount, int page)
{
    // A single page, or none, enables neither button.
    if (pageCount <= 1)
        return {};
    return {page > 1, page < pageCount};
}

ScrollRange scrollRange(int picture, int viewport)
{
    ScrollRange r;
    // A picture that fits leaves maximum 0 with steps of 1. A picture of 1000 in a viewport of 400
    // gives maximum 600, large step 61 and small step 7.
    if (picture > viewport) {
        r.maximum = picture - viewport;
        r.largeChange = pagemodel::roundHalfEven(r.maximum * 0.1) + 1;
        r.smallChange = pagemodel::roundHalfEven(r.maximum * 0.01) + 1;
    }
    return r;
}

std::optional<Frame> frame(const FrameInput &in)
{
    const int width = in.inside.width();
    const int height = in.inside.height();
    if (width <= 105 || height <= 70)
        return std::nullopt;
    Frame f;
    // For an inside of 800 by 600, top 32, status 20 and bars 16, the bars start at 564, the
    // vertical bar is 16 wide at x 784 and 532 high, and the viewport is 784 by 532.
    const int barsTop = height - in.statusHeight - in.barHeight;
    f.verticalBar = QRect(width - in.barWidth, in.top, in.barWidth, barsTop - in.top);
    f.horizontalBar = QRect(0, barsTop, width - in.barWidth, in.barHeight);
    f.viewport = QRect(0, in.top, f.verticalBar.left(), barsTop - in.top);
    // Measured against the viewport as it is now placed, so the whole page can be reached.
    if (in.picture) {
        f.vertical = scrollRange(in.picture->height(), f.viewport.height());
        f.horizontal = scrollRange(in.picture->width(), f.viewport.width());
    }
    // Half the horizontal maximum, so the bar starts in the middle, in step with pictureLeft's
    // centring.
    f.horizontalValue = pagemodel::roundHalfEven(f.horizontal.maximum / 2.0);
    return f;
}

int pictureLeft(int viewportWidth, int pictureWidth)
{
    // Each half is truncated on its own: a viewport of 500 and a picture of 301 give 250 - 150 =
    // 100.
    return viewportWidth / 2 - pictureWidth / 2;
}

} // namespace preview
