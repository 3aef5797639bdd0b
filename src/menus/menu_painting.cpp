/*
 * Paints owner-drawn menu items with pixel-exact edges, marks and glyphs in palette colours.
 * sysColour maps named system colours onto palette roles. The helpers hLine, vLine, ring and
 * drawColumns fill one-pixel rectangles so shapes stay sharp. drawItem paints one item: a
 * separator's etched line and engraved title, or the icon column (icon, embossed icon or 3D mark),
 * the selection fill, and the label with its shortcut, then a submenu arrow. rowHeight and
 * measureItem give the sizes reserved for these drawings, using the same IconColumn and IconSize
 * constants.
 */
#include "menus/menu_painting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace menupaint {

QColor sysColour(const QPalette &pal, SysColour c)
{
    switch (c) {
    case SysColour::Menu:
        return pal.color(QPalette::Active, QPalette::Window);
    case SysColour::MenuText:
        return pal.color(QPalette::Active, QPalette::WindowText);
    case SysColour::Highlight:
        return pal.color(QPalette::Active, QPalette::Highlight);
    case SysColour::HighlightText:
        return pal.color(QPalette::Active, QPalette::HighlightedText);
    case SysColour::GrayText:
        // GrayText is the only colour taken from the Disabled group; all others use the Active
        // group.
        return pal.color(QPalette::Disabled, QPalette::WindowText);
    case SysColour::Light3D:
        return pal.color(QPalette::Active, QPalette::Midlight);
    case SysColour::ButtonHighlight:
        return pal.color(QPalette::Active, QPalette::Light);
    case SysColour::ButtonShadow:
        return pal.color(QPalette::Active, QPalette::Dark);
    case SysColour::DarkShadow:
        return pal.color(QPalette::Active, QPalette::Shadow);
    case SysColour::ButtonFace:
        return pal.color(QPalette::Active, QPalette::Button);
    case SysColour::Window:
        return pal.color(QPalette::Active, QPalette::Base);
    case SysColour::WindowText:
        return pal.color(QPalette::Active, QPalette::Text);
    }
    // Reached only for a value outside the listed enumerators, giving an invalid QColor.
    return {};
}

namespace {

// Spans of one pixel, in device pixels, without antialiasing.
void hLine(QPainter &p, int x0, int x1, int y, const QColor &c)
{
    // Both ends are inclusive, so x0 equal to x1 fills one pixel, and a reversed span draws
    // nothing.
    if (x1 >= x0)
        p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}

void vLine(QPainter &p, int x, int y0, int y1, const QColor &c)
{
    if (y1 >= y0)
        p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}

// One ring of an edge. Where the bottom or right side is drawn too, the top and left sides
// stop one short, so that those corners take the bottom-right colour.
void ring(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight, int sides)
{
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    // For a 10 by 10 rectangle at 0,0 with all sides: top covers x 0 to 8 and left covers y 0 to 8
    // in the top-left colour. Bottom covers x 0 to 9 and right covers y 0 to 9 in the bottom-right
    // colour, so corners (9,0) and (0,9) take the bottom-right colour.
    if (sides & Top)
        hLine(p, l, (sides & Right) ? rr - 1 : rr, t, topLeft);
    if (sides & Left)
        vLine(p, l, t, (sides & Bottom) ? b - 1 : b, topLeft);
    if (sides & Bottom)
        hLine(p, l, rr, b, bottomRight);
    if (sides & Right)
        vLine(p, rr, t, b, bottomRight);
}

// Glyph shapes as columns of pixels: for each column, the first and last row.
struct Column
{
    int top, bottom;
};
// By columnsSize: the check is 7 by 7, the bullet 6 by 6, and the arrow 4 by 7 with its tall
// column first, pointing right.
const Column kCheck[] = {{2, 4}, {3, 5}, {4, 6}, {3, 5}, {2, 4}, {1, 3}, {0, 2}};
const Column kBullet[] = {{2, 3}, {1, 4}, {0, 5}, {0, 5}, {1, 4}, {2, 3}};
const Column kArrow[] = {{0, 6}, {1, 5}, {2, 4}, {3, 3}};

template<size_t N>
void drawColumns(QPainter &p, const Column (&cols)[N], QPoint at, const QColor &c, bool mirrored)
{
    for (size_t i = 0; i < N; ++i) {
        // Mirroring reverses the column order, so the arrow's tall column lands on the right and
        // it points left.
        const int x = at.x() + int(mirrored ? N - 1 - i : i);
        vLine(p, x, at.y() + cols[i].top, at.y() + cols[i].bottom, c);
    }
}

template<size_t N>
QSize columnsSize(const Column (&cols)[N])
{
    // Height is the lowest used row plus one, measured from row 0.
    int h = 0;
    for (const Column &c : cols)
        h = std::max(h, c.bottom + 1);
    return {int(N), h};
}

QColor textColourOr(const QColor &c, const QPalette &pal, SysColour fallback)
{
    // An invalid colour in a Look means the system colour is used instead.
    return c.isValid() ? c : sysColour(pal, fallback);
}

} // namespace

void drawEdge(QPainter &p, const QRect &r, Edge edge, int sides, const QPalette &pal)
{
    // Raised puts light on the top-left and shadow on the bottom-right; Sunken swaps them.
    const QColor light = sysColour(pal, SysColour::ButtonHighlight);
    const QColor shadow = sysColour(pal, SysColour::ButtonShadow);
    switch (edge) {
    case Edge::Raised:
        ring(p, r, light, shadow, sides);
        break;
    case Edge::Sunken:
        ring(p, r, shadow, light, sides);
        break;
    // Etched draws a sunken ring, then a raised ring one pixel inside on each drawn side, forming
    // a groove. For a Top-only edge, the inner ring is simply the next row down.
    case Edge::Etched:
        ring(p, r, shadow, light, sides);
        ring(p,
             r.adjusted(sides & Left ? 1 : 0, sides & Top ? 1 : 0, sides & Right ? -1 : 0,
                        sides & Bottom ? -1 : 0),
             light, shadow, sides);
        break;
    }
}

void drawGlyph(QPainter &p, Glyph glyph, const QColor &colour, const QRect &r, Qt::Alignment align)
{
    // The glyph goes in a MarkSize square cell, aligned within r; AlignRight, for instance, puts
    // the cell's right edge on r.right().
    QRect cell(0, 0, MarkSize, MarkSize);
    if (align & Qt::AlignRight)
        cell.moveRight(r.right());
    else if (align & Qt::AlignHCenter)
        cell.moveLeft(r.left() + (r.width() - MarkSize) / 2);
    else
        cell.moveLeft(r.left());
    if (align & Qt::AlignBottom)
        cell.moveBottom(r.bottom());
    else if (align & Qt::AlignVCenter)
        cell.moveTop(r.top() + (r.height() - MarkSize) / 2);
    else
        cell.moveTop(r.top());
    // Centres the glyph's own size within the cell, using integer halves.
    auto place = [&](QSize s) {
        return cell.topLeft() + QPoint((MarkSize - s.width()) / 2, (MarkSize - s.height()) / 2);
    };
    switch (glyph) {
    case Glyph::Check:
        drawColumns(p, kCheck, place(columnsSize(kCheck)), colour, false);
        break;
    case Glyph::Bullet:
        drawColumns(p, kBullet, place(columnsSize(kBullet)), colour, false);
        break;
    case Glyph::ArrowRight:
        drawColumns(p, kArrow, place(columnsSize(kArrow)), colour, false);
        break;
    case Glyph::ArrowLeft:
        drawColumns(p, kArrow, place(columnsSize(kArrow)), colour, true);
        break;
    }
}

void drawCheckBox(QPainter &p, QPoint o, bool checked, bool grey, const QPalette &pal)
{
    const QRect box(o, QSize(MarkSize, MarkSize));
    // Two nested rings, shadow/highlight outside and dark shadow/Light3D inside, make a sunken
    // box. The inside is the button face when grey, otherwise the window colour.
    ring(p, box, sysColour(pal, SysColour::ButtonShadow), sysColour(pal, SysColour::ButtonHighlight),
         AllSides);
    ring(p, box.adjusted(1, 1, -1, -1), sysColour(pal, SysColour::DarkShadow),
         sysColour(pal, SysColour::Light3D), AllSides);
    p.fillRect(box.adjusted(2, 2, -2, -2), sysColour(pal, grey ? SysColour::ButtonFace : SysColour::Window));
    if (checked)
        drawColumns(p, kCheck, o + QPoint(3, 3), sysColour(pal, SysColour::WindowText), false);
}

void drawRadioButton(QPainter &p, QPoint o, bool checked, bool grey, const QPalette &pal)
{
    // The round button, 12 pixels across: first and last column of each row.
    static const Column rows[] = {{4, 7},  {2, 9},  {1, 10}, {1, 10}, {0, 11}, {0, 11},
                                  {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9},  {4, 7}};
    const int n = int(std::size(rows));
    auto inDisc = [&](int x, int y) { return y >= 0 && y < n && x >= rows[y].top && x <= rows[y].bottom; };
    // An outer pixel lies in the disc with at least one of its four neighbours outside. An inner
    // pixel is a non-outer disc pixel beside an outer one, so the two form one-pixel rings.
    auto onOuter = [&](int x, int y) {
        return inDisc(x, y)
               && (!inDisc(x - 1, y) || !inDisc(x + 1, y) || !inDisc(x, y - 1) || !inDisc(x, y + 1));
    };
    auto onInner = [&](int x, int y) {
        return inDisc(x, y) && !onOuter(x, y)
               && (onOuter(x - 1, y) || onOuter(x + 1, y) || onOuter(x, y - 1) || onOuter(x, y + 1));
    };
    const QColor inside = sysColour(pal, grey ? SysColour::ButtonFace : SysColour::Window);
    for (int y = 0; y < n; ++y) {
        for (int x = rows[y].top; x <= rows[y].bottom; ++x) {
            // The upper-left half of each ring is dark, the lower-right half light.
            const bool upperLeft = x + y < n - 1;
            QColor c = inside;
            if (onOuter(x, y))
                c = sysColour(pal, upperLeft ? SysColour::ButtonShadow : SysColour::ButtonHighlight);
            else if (onInner(x, y))
                c = sysColour(pal, upperLeft ? SysColour::DarkShadow : SysColour::Light3D);
            p.fillRect(QRect(o.x() + x, o.y() + y, 1, 1), c);
        }
    }
    if (checked) {
        const QColor dot = sysColour(pal, SysColour::WindowText);
        // The dot is a rounded 4 by 4 block, columns and rows 4 to 7, in the middle of the
        // 12-pixel disc.
        hLine(p, o.x() + 5, o.x() + 6, o.y() + 4, dot);
        hLine(p, o.x() + 4, o.x() + 7, o.y() + 5, dot);
        hLine(p, o.x() + 4, o.x() + 7, o.y() + 6, dot);
        hLine(p, o.x() + 5, o.x() + 6, o.y() + 7, dot);
    }
}

void drawEmbossedIcon(QPainter &p, const QIcon &icon, QPoint at, bool colourCopy, const QPalette &pal)
{
    // Painting onto white first gives a known background, so white pixels count as empty in the
    // stamping below.
    QImage copy(IconSize, IconSize, QImage::Format_RGB32);
    copy.fill(Qt::white);
    {
        QPainter cp(&copy);
        icon.paint(&cp, copy.rect());
    }
    if (!colourCopy) {
        // Black and white: whatever is not the white background becomes black.
        for (int y = 0; y < copy.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(copy.scanLine(y));
            for (int x = 0; x < copy.width(); ++x)
                line[x] = (line[x] & 0xffffff) == 0xffffff ? 0xffffffff : 0xff000000;
        }
    }
    // Per bit: the destination where the copy is set, the brush where it is clear.
    auto stamp = [&](QPoint where, const QColor &brush) {
        // ~s & b yields the brush where the copy is black and black where it is white. Coloured
        // copy pixels keep only the brush bits their colour lacks.
        QImage ink(copy.size(), QImage::Format_RGB32);
        const QRgb b = brush.rgb();
        for (int y = 0; y < copy.height(); ++y) {
            const auto *s = reinterpret_cast<const QRgb *>(copy.constScanLine(y));
            auto *d = reinterpret_cast<QRgb *>(ink.scanLine(y));
            for (int x = 0; x < copy.width(); ++x)
                d[x] = 0xff000000 | (~s[x] & b);
        }
        p.save();
        if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
            // ANDing with the copy keeps the destination under white, which has all bits set, and
            // clears it under black. ORing the ink then adds the brush there.
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.drawImage(where, copy);
            p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            p.drawImage(where, ink);
        } else {
            // Engines without raster operations get the brush where the copy is not white.
            QImage mask = ink.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < mask.height(); ++y) {
                auto *m = reinterpret_cast<QRgb *>(mask.scanLine(y));
                const auto *s = reinterpret_cast<const QRgb *>(copy.constScanLine(y));
                for (int x = 0; x < mask.width(); ++x)
                    m[x] = (s[x] & 0xffffff) == 0xffffff ? 0 : (0xff000000 | b);
            }
            p.drawImage(where, mask);
        }
        p.restore();
    };
    // The highlight stamp goes one pixel down-right and the shadow stamp on top of it, which gives
    // an embossed look. Reversing the order would hide the shadow where the stamps overlap.
    stamp(at + QPoint(1, 1), sysColour(pal, SysColour::ButtonHighlight));
    stamp(at, sysColour(pal, SysColour::ButtonShadow));
}

void drawMenuText(QPainter &p, const QRect &r, const QString &text, const QColor &colour, bool sideAligned,
                  bool rtl, const QFont &font)
{
    // Text after the first tab is the shortcut, drawn against the opposite side from the label.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? text : text.left(tab);
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignVCenter;
    p.save();
    p.setFont(font);
    p.setPen(colour);
    // Popup items align to the reading side; menu-bar titles are centred.
    const int labelAlign = sideAligned ? (rtl ? Qt::AlignRight : Qt::AlignLeft) : Qt::AlignHCenter;
    p.drawText(r, flags | labelAlign, label);
    if (tab >= 0)
        p.drawText(r, flags | (rtl ? Qt::AlignLeft : Qt::AlignRight), text.mid(tab + 1));
    p.restore();
}

bool draw3DMark(QPainter &p, const QRect &box, const State &state, bool checkBox, const Look &look,
                const QPalette &pal)
{
    const QColor menu = sysColour(pal, SysColour::Menu);
    // complexChecks draws a full 3D check box or radio button over a fill one pixel wider on each
    // side.
    if (look.complexChecks) {
        const QColor fill = state.selected && !state.grayed && look.fullSelect
                                ? textColourOr(look.selectColor, pal, SysColour::Highlight)
                                : menu;
        p.fillRect(box.adjusted(-1, 0, 1, 0), fill);
        const QPoint at = box.topLeft() + QPoint(3, 3);
        if (checkBox)
            drawCheckBox(p, at, state.checked, state.grayed, pal);
        else
            drawRadioButton(p, at, state.checked, state.grayed, pal);
        return true;
    }
    // A selected mark sits on plain menu colour; an unselected one sits on a Dense4 halftone of
    // the highlight over it. The fixed brush origin keeps the pattern's phase independent of any
    // origin set earlier.
    if (state.selected) {
        p.fillRect(box, menu);
    } else {
        // Halftone of the menu colour and the light edge colour.
        p.fillRect(box, menu);
        p.save();
        p.setBrushOrigin(0, 0);
        p.fillRect(box, QBrush(sysColour(pal, SysColour::ButtonHighlight), Qt::Dense4Pattern));
        p.restore();
    }
    const Glyph glyph = checkBox ? Glyph::Check : Glyph::Bullet;
    const Qt::Alignment centre = Qt::AlignCenter;
    // A greyed glyph is engraved: a highlight copy one pixel down-right, with the grey copy on
    // top.
    if (state.grayed) {
        drawGlyph(p, glyph, sysColour(pal, SysColour::ButtonHighlight), box.translated(1, 1), centre);
        drawGlyph(p, glyph, sysColour(pal, SysColour::GrayText), box, centre);
    } else {
        drawGlyph(p, glyph, look.foreColor.isValid() ? look.foreColor : QColor(Qt::black), box, centre);
    }
    drawEdge(p, box, Edge::Sunken, AllSides, pal);
    // Both branches return true, which drawItem takes as hasMark.
    return true;
}

QRect iconBox(const QRect &r, bool rtl)
{
    // The strip is IconColumn wide on the reading-start side: at the left, or at the right for
    // right-to-left.
    return rtl ? QRect(r.right() + 1 - IconColumn, r.top(), IconColumn, r.height())
               : QRect(r.left(), r.top(), IconColumn, r.height());
}

QRect selectionRect(const QRect &r, bool hasMark, bool rtl)
{
    if (!hasMark)
        return r;
    // With a mark, the selection skips the icon column plus one pixel, so the mark's edge stays
    // uncovered.
    return rtl ? r.adjusted(0, 0, -(IconColumn + 1), 0) : r.adjusted(IconColumn + 1, 0, 0, 0);
}

QRect textRect(const QRect &r, bool rtl)
{
    // The text skips IconColumn plus 3 on the start side and IconColumn at the end, where the
    // submenu arrow goes.
    return rtl ? r.adjusted(IconColumn, 0, -(IconColumn + 3), 0)
               : r.adjusted(IconColumn + 3, 0, -IconColumn, 0);
}

void drawItem(QPainter &p, const QRect &r, const MenuItemRecord &rec, const State &state, const Look &look,
              const QPalette &pal, const QIcon &icon)
{
    const bool rtl = look.rightToLeft;
    // Separators and hidden items never set a text colour, so their arrow stays black.
    QColor arrowColour = Qt::black;
    p.save();
    // Keeps the one-pixel fills from blending with their neighbours.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (rec.isSeparator()) {
        // The etched line sits one pixel above the vertical middle, inset 15 pixels from each
        // side.
        const int top = r.top() + r.height() / 2 - 1;
        drawEdge(p, QRect(r.left() + 15, top, r.width() - 30, r.height()), Edge::Etched, Top, pal);
        if (!rec.text.isEmpty()) {
            // Engraved: a light copy one pixel down and right on a blanked line, the shadow on top.
            const QString title = QLatin1Char(' ') + rec.text + QLatin1Char(' ');
            const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignCenter;
            p.setFont(look.separatorFont);
            const QRect lower = r.translated(1, 1);
            // Blanking the title's bounding box cuts the line behind the text.
            p.fillRect(p.fontMetrics().boundingRect(lower, flags, title), sysColour(pal, SysColour::Menu));
            p.setPen(sysColour(pal, SysColour::Light3D));
            p.drawText(lower, flags, title);
            p.setPen(sysColour(pal, SysColour::ButtonShadow));
            p.drawText(r, flags, title);
        }
    } else if (!rec.isHidden()) {
        const QRect box = iconBox(r, rtl);
        bool hasMark = false;
        // The icon is used only with a non-negative index and a non-null icon. Otherwise a mark is
        // drawn only when the item is checked, or when it has a mark and complexChecks is on.
        const bool hasIcon = rec.imageIndex >= 0 && !icon.isNull();
        if (!hasIcon) {
            if (state.checked || (rec.hasMark && look.complexChecks))
                hasMark = draw3DMark(p, box, state, rec.checkBox, look, pal);
        } else {
            hasMark = true;
            const QPoint at(box.left() + 1, box.top() + (box.height() - IconSize) / 2);
            if (state.grayed) {
                drawEmbossedIcon(p, icon, at, look.colorEmbossed, pal);
            } else {
                // A checked, unselected icon sits on Light3D. The edge is sunken when checked and
                // raised when only selected.
                p.fillRect(box, sysColour(pal, state.checked && !state.selected ? SysColour::Light3D
                                                                                : SysColour::Menu));
                if (state.selected || state.checked)
                    drawEdge(p, box, state.checked ? Edge::Sunken : Edge::Raised, AllSides, pal);
                icon.paint(&p, QRect(at, QSize(IconSize, IconSize)));
            }
        }
        const QColor selectColour = textColourOr(look.selectColor, pal, SysColour::Highlight);
        const QColor selFill = state.selected && look.fullSelect ? selectColour
                                                                 : sysColour(pal, SysColour::Menu);
        QRect text = r;
        // Menu-bar titles first repaint their whole cell in the menu colour.
        if (rec.onMenuBar)
            p.fillRect(r, sysColour(pal, SysColour::Menu));
        // Greyed items never show a selection.
        if (state.selected && !state.grayed) {
            const QRect sel = selectionRect(r, hasMark, rtl);
            if (rec.onMenuBar) {
                // A selected title shifts its text 2 right and 1 down inside a sunken edge, giving
                // a pressed look.
                text.translate(2, 1);
                drawEdge(p, sel, Edge::Sunken, AllSides, pal);
            } else {
                p.fillRect(sel, selFill);
            }
        }
        if (!rec.onMenuBar)
            text = textRect(r, rtl);
        QColor colour;
        // Grey comes first. A selected popup item then uses HighlightText with full selection,
        // otherwise the select colour. Everything else uses the Look's fore colour or MenuText.
        if (state.grayed)
            colour = sysColour(pal, SysColour::GrayText);
        else if (state.selected && !rec.onMenuBar)
            colour = look.fullSelect ? sysColour(pal, SysColour::HighlightText) : selectColour;
        else
            colour = textColourOr(look.foreColor, pal, SysColour::MenuText);
        arrowColour = colour;
        // Greyed text is engraved the same way as glyphs: a highlight copy offset by one pixel,
        // then the grey text on top.
        if (state.grayed)
            drawMenuText(p, text.translated(1, 1), rec.text, sysColour(pal, SysColour::ButtonHighlight),
                         !rec.onMenuBar, rtl, look.font);
        drawMenuText(p, text, rec.text, colour, !rec.onMenuBar, rtl, look.font);
    }
    // The arrow is drawn last, in the text colour, at the top of the far side, 2 pixels in from
    // the edge and 2 down.
    if (rec.opensSubmenu) {
        const QRect area = rtl ? r.adjusted(2, 2, 0, 0) : r.adjusted(0, 2, -2, 0);
        drawGlyph(p, rtl ? Glyph::ArrowLeft : Glyph::ArrowRight, arrowColour, area,
                  Qt::AlignTop | (rtl ? Qt::AlignLeft : Qt::AlignRight));
    }
    p.restore();
}

void drawHotTitle(QPainter &p, const QRect &r, const QPalette &pal)
{
    drawEdge(p, r, Edge::Raised, AllSides, pal);
}

int rowHeight(const QFont &systemMenuFont)
{
    // A font 16 pixels high asks for 22, unless IconColumn is larger.
    return std::max(IconColumn, QFontMetrics(systemMenuFont).height() + 6);
}

QSize measureItem(const MenuItemRecord &rec, const QFont &font, int row)
{
    const QFontMetrics fm(font);
    if (rec.isSeparator()) {
        const int h = fm.height() + 1;
        // Height is the font height plus one, raised to half a row: with row 22 and a font 9 high,
        // 10 becomes 11.
        return {1, h < row / 2 ? row / 2 : h}; // a menu drops items of no width
    }
    // Hidden items take no space at all.
    if (rec.isHidden())
        return {0, 0};
    const qsizetype tab = rec.text.indexOf(QLatin1Char('\t'));
    const QString label = tab < 0 ? rec.text : rec.text.left(tab);
    int width = fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, label).width();
    // Only the label before the tab is measured. Menu-bar titles add 12. Popup items add two icon
    // widths plus 10, and two average character widths when there is a shortcut.
    if (rec.onMenuBar)
        width += 12;
    else
        width += 2 * IconSize + 10 + (tab >= 0 ? 2 * fm.averageCharWidth() : 0);
    // Every item is at least one row high.
    return {width, std::max(row, fm.height())};
}

} // namespace menupaint
