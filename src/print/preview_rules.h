#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The print preview's rules that need no window: zoom levels and their picture sizes, which
// page buttons are enabled, and where the scroll bars, the viewport and the page picture go.
namespace preview {

constexpr int ZoomLevels = 5; // 1 is "150" ... 5 is "25"
constexpr int FirstZoomLevel = 5;

// "150", "100", "75", "50", "25": the scale box's entry of a level (list position level - 1).
QString zoomEntry(int level);
// The level of a scale box entry, or 0.
int zoomLevelOf(const QString &entry);

// The picture of a zoom level for a page of `page` twips, in whole twips: level 1 has 1.5 times
// the page's area (each side x 1.2247449), level 2 is the page at its size, then 75, 50, 25%.
QSize zoomPicture(int level, QSize page);
// Twips as whole screen pixels.
QSize pixels(QSize twips);

inline bool canZoomIn(int level)
{
    return level != 1;
}
inline bool canZoomOut(int level)
{
    return level != ZoomLevels;
}

struct Navigation
{
    bool previous = false;
    bool next = false;
};
Navigation navigation(int pageCount, int page);

struct ScrollRange
{
    int maximum = 0;
    int largeChange = 1;
    int smallChange = 1;
};
// Scrolling a picture of `picture` pixels through a viewport of `viewport` pixels.
ScrollRange scrollRange(int picture, int viewport);

// Where things go in the preview's inside (pixels): the scroll bars along the right and the
// bottom above the status bar, the viewport from `top` down to the horizontal bar, the current
// picture centred across and scrolled to its middle.
struct Frame
{
    QRect verticalBar;
    QRect horizontalBar;
    QRect viewport;
    ScrollRange vertical;
    ScrollRange horizontal;
    int horizontalValue = 0;
};
struct FrameInput
{
    QSize inside;
    int top = 0; // of the viewport and the vertical bar
    int statusHeight = 0;
    int barWidth = 0; // of the vertical bar
    int barHeight = 0; // of the horizontal bar
    std::optional<QSize> picture; // the current level's, when there is one
};
// Nothing for an inside 105 pixels wide or 70 high or less.
std::optional<Frame> frame(const FrameInput &input);
// The left of a picture centred across the viewport (negative when it is wider).
int pictureLeft(int viewportWidth, int pictureWidth);

} // namespace preview
