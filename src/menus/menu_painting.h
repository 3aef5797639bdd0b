#pragma once

#include "menus/menu_item_record.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>

class QPainter;

// Measuring and painting one owner-drawn menu item, and the pieces it is drawn from. Needs no
// widget: tests paint into images.
namespace menupaint {

constexpr int IconSize = 16;
constexpr int IconColumn = IconSize + 2;
constexpr int MarkSize = 13; // check boxes, radio buttons and mark glyphs

// The desktop colours the look is made of, taken from a palette.
enum class SysColour {
    Menu, // menu background
    MenuText,
    Highlight,
    HighlightText,
    GrayText,
    Light3D, // light face of three-dimensional edges
    ButtonHighlight, // lightest edge
    ButtonShadow, // shadow edge
    DarkShadow, // darkest edge
    ButtonFace,
    Window, // inside of check boxes
    WindowText,
};
QColor sysColour(const QPalette &palette, SysColour c);

// One-pixel edges: raised (light top-left, shadow bottom-right), sunken (the reverse), and
// etched (a shadow line over a light line, two pixels).
enum class Edge { Raised, Sunken, Etched };
enum Side { Top = 1, Left = 2, Bottom = 4, Right = 8, AllSides = 15 };
void drawEdge(QPainter &p, const QRect &r, Edge edge, int sides, const QPalette &palette);

enum class Glyph { Check, Bullet, ArrowRight, ArrowLeft };
// Draws a glyph in a MarkSize cell placed in `r` by `align`.
void drawGlyph(QPainter &p, Glyph glyph, const QColor &colour, const QRect &r, Qt::Alignment align);

// Three-dimensional check box and radio button, MarkSize square at `topLeft`; `grey` gives
// them the face colour inside (disabled items).
void drawCheckBox(QPainter &p, QPoint topLeft, bool checked, bool grey, const QPalette &palette);
void drawRadioButton(QPainter &p, QPoint topLeft, bool checked, bool grey, const QPalette &palette);

// A disabled icon: its copy on white (in colour, or reduced to black and white) stamps the
// light colour one pixel down and right, then the shadow colour at `topLeft`, wherever the
// copy is not white.
void drawEmbossedIcon(QPainter &p, const QIcon &icon, QPoint topLeft, bool colourCopy,
                      const QPalette &palette);

// The settings of a window's menus that the drawing reads.
struct Look
{
    QFont font;
    QFont separatorFont;
    QColor foreColor; // invalid: the menu text colour
    QColor selectColor; // invalid: the highlight colour
    bool fullSelect = true;
    bool complexChecks = true;
    bool colorEmbossed = true;
    bool rightToLeft = false;
};

struct State
{
    bool selected = false;
    bool grayed = false;
    bool checked = false;
};

// The label (before the first tab) and the shortcut (after it) in one rectangle: side-aligned
// (leading edge, shortcut at the trailing edge) or centred.
void drawMenuText(QPainter &p, const QRect &r, const QString &text, const QColor &colour, bool sideAligned,
                  bool rightToLeft, const QFont &font);

// The mark of an item without an icon, in its icon column box. True when a mark was drawn.
bool draw3DMark(QPainter &p, const QRect &box, const State &state, bool checkBox, const Look &look,
                const QPalette &palette);

// A whole item in `r`. `icon` is the item's image (ignored when the record has none).
void drawItem(QPainter &p, const QRect &r, const MenuItemRecord &record, const State &state, const Look &look,
              const QPalette &palette, const QIcon &icon = QIcon());

// The raised edge of a hot menu-bar title.
void drawHotTitle(QPainter &p, const QRect &r, const QPalette &palette);

// The height of one menu row for the system menu font.
int rowHeight(const QFont &systemMenuFont);
// The size an item asks for; menus add the shortcut column of their widest shortcut.
QSize measureItem(const MenuItemRecord &record, const QFont &font, int rowHeight);

// Geometry of a popup item in `r`.
QRect iconBox(const QRect &r, bool rightToLeft);
QRect selectionRect(const QRect &r, bool hasMark, bool rightToLeft);
QRect textRect(const QRect &r, bool rightToLeft);

} // namespace menupaint
