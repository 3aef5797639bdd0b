#pragma once

#include <QImage>
#include <QList>
#include <QSize>

class RichTextBox;
struct PageSettings;

// The pages of the preview: the text of a control laid out into a picture of the printable area
// (screen pixels), inside the margins measured from the picture's edges. Counting remembers
// where every page starts, so drawing any page afterwards is a single page layout.
class PreviewPages
{
public:
    PreviewPages(const RichTextBox &box, const PageSettings &settings, QSize picturePixels);

    // Lays the whole text out once and returns the number of pages (at least one). A page that
    // cannot take even its first line (a picture taller than the text area) is the last one.
    int count();
    int pageCount() const { return int(m_starts.size()); }
    // The picture of a page (1-based; a number past the end draws the last page).
    QImage draw(int page);
    // Page layouts done so far.
    int layouts() const { return m_layouts; }

    // An empty picture of the page's size, at the screen's 96 dots per inch.
    static QImage blankPicture(QSize pixels);

private:
    int layOut(int start, QImage &picture, bool render);

    const RichTextBox &m_box;
    QSize m_pixels;
    int m_left, m_top, m_right, m_bottom; // twips from the picture's corner
    QList<int> m_starts;
    int m_layouts = 0;
};
