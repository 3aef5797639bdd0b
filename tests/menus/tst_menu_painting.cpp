// Measuring and drawing items: rectangles, colours at given points and text positions.
#include "menus/menu_painting.h"

#include <QPainter>
#include <QTest>

using namespace menupaint;

namespace {

// Every colour of the look told apart, so that a pixel says which part painted it.
const QColor kMenu(200, 200, 200);
const QColor kMenuText(10, 10, 10);
const QColor kHighlight(0, 0, 128);
const QColor kHighlightText(250, 250, 0);
const QColor kGrayText(140, 100, 100);
const QColor kLight3D(224, 224, 224);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);
const QColor kFace(212, 208, 200);
const QColor kWindow(250, 255, 255);
const QColor kWindowText(20, 0, 60);
const QColor kUntouched(255, 0, 255);
const QColor kIcon(255, 0, 0);

QPalette palette()
{
    QPalette p;
    p.setColor(QPalette::Window, kMenu);
    p.setColor(QPalette::WindowText, kMenuText);
    p.setColor(QPalette::Highlight, kHighlight);
    p.setColor(QPalette::HighlightedText, kHighlightText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kGrayText);
    p.setColor(QPalette::Midlight, kLight3D);
    p.setColor(QPalette::Light, kLight);
    p.setColor(QPalette::Dark, kShadow);
    p.setColor(QPalette::Shadow, kDarkShadow);
    p.setColor(QPalette::Button, kFace);
    p.setColor(QPalette::Base, kWindow);
    p.setColor(QPalette::Text, kWindowText);
    return p;
}

QFont font(int px = 11)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setStyleStrategy(QFont::NoAntialias); // pure colours only
    return f;
}

Look look()
{
    Look l;
    l.font = font();
    l.separatorFont = font(9);
    return l;
}

QIcon solidIcon(const QColor &c)
{
    QPixmap pm(IconSize, IconSize);
    pm.fill(c);
    return QIcon(pm);
}

// The item rectangle sits away from the image's origin, so that offsets show.
const QRect R(10, 5, 200, 19);

QImage render(const MenuItemRecord &rec, const State &state, const Look &l = look(),
              const QIcon &icon = QIcon(), const QColor &background = kUntouched)
{
    QImage img(R.right() + 11, R.bottom() + 6, QImage::Format_RGB32);
    img.fill(background);
    QPainter p(&img);
    drawItem(p, R, rec, state, l, palette(), icon);
    return img;
}

QColor at(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

// Bounding box of the pixels of one colour inside a rectangle.
QRect boxOf(const QImage &img, const QColor &c, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == c)
                box |= QRect(x, y, 1, 1);
    return box;
}

MenuItemRecord item(const QString &text, qint16 image = -1)
{
    MenuItemRecord r;
    r.text = text;
    r.type = MenuItemRecord::OwnerDrawn;
    r.imageIndex = image;
    return r;
}

} // namespace

class TestMenuPainting : public QObject
{
    Q_OBJECT
private slots:
    void edges_data();
    void edges();
    void iconItems_data();
    void iconItems();
    void selectionBar_data();
    void selectionBar();
    void disabledItemIsEmbossedWithoutBar_data();
    void disabledItemIsEmbossedWithoutBar();
    void disabledTextIsDrawnTwice();
    void complexMarks_data();
    void complexMarks();
    void simpleMarks();
    void textAndShortcutPositions_data();
    void textAndShortcutPositions();
    void accessKeyIsUnderlined();
    void separators();
    void hiddenItemDrawsNothing();
    void submenuArrow_data();
    void submenuArrow();
    void menuBarTitle();
    void measuring();
};

void TestMenuPainting::edges_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("bottom");
    QTest::newRow("raised") << int(Edge::Raised) << kLight << kShadow;
    QTest::newRow("sunken") << int(Edge::Sunken) << kShadow << kLight;
}

void TestMenuPainting::edges()
{
    QFETCH(int, edge);
    QFETCH(QColor, top);
    QFETCH(QColor, bottom);
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(kUntouched);
    QPainter p(&img);
    drawEdge(p, QRect(2, 3, 10, 8), Edge(edge), AllSides, palette());
    p.end();
    QCOMPARE(at(img, 6, 3), top); // top side
    QCOMPARE(at(img, 2, 6), top); // left side
    QCOMPARE(at(img, 6, 10), bottom); // bottom side
    QCOMPARE(at(img, 11, 6), bottom); // right side
    QCOMPARE(at(img, 6, 6), kUntouched);
    QCOMPARE(at(img, 12, 6), kUntouched);
    QCOMPARE(at(img, 6, 11), kUntouched);
}

void TestMenuPainting::iconItems_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("boxFill");
    QTest::addColumn<QColor>("boxTop"); // top edge of the icon box
    QTest::addColumn<QColor>("boxBottom");
    QTest::newRow("plain") << false << false << kMenu << kMenu << kMenu;
    QTest::newRow("highlighted: raised") << true << false << kMenu << kLight << kShadow;
    QTest::newRow("checked: light square, sunken") << false << true << kLight3D << kShadow << kLight;
    QTest::newRow("checked and highlighted: menu square, sunken")
        << true << true << kMenu << kShadow << kLight;
}

void TestMenuPainting::iconItems()
{
    QFETCH(bool, selected);
    QFETCH(bool, checked);
    QFETCH(QColor, boxFill);
    QFETCH(QColor, boxTop);
    QFETCH(QColor, boxBottom);
    State s;
    s.selected = selected;
    s.checked = checked;
    const QImage img = render(item(QStringLiteral("&Cut"), 3), s, look(), solidIcon(kIcon));
    // The 16-pixel icon one pixel in from the leading edge, centred in the row.
    const QPoint icon(R.left() + 1, R.top() + (R.height() - 16) / 2);
    QCOMPARE(at(img, icon.x(), icon.y()), kIcon);
    QCOMPARE(at(img, icon.x() + 15, icon.y() + 15), kIcon);
    QCOMPARE(at(img, icon.x() + 8, icon.y() + 16), boxFill); // below the icon, inside the box
    QCOMPARE(at(img, R.left() + 8, R.top()), boxTop);
    QCOMPARE(at(img, R.left() + 8, R.bottom()), boxBottom);
    QCOMPARE(at(img, R.left() + 17, R.top() + 2), selected || checked ? boxBottom : boxFill);
    QCOMPARE(at(img, R.left(), R.top() + 2), selected || checked ? boxTop : boxFill);
}

void TestMenuPainting::selectionBar_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<bool>("fullSelect");
    QTest::addColumn<int>("barStart"); // first column of the bar, -1 for no bar
    QTest::addColumn<QColor>("textColour");
    QTest::newRow("icon: bar after the column") << true << true << R.left() + 19 << kHighlightText;
    QTest::newRow("no icon: whole row") << false << true << R.left() << kHighlightText;
    QTest::newRow("no full select: text in the selection colour") << true << false << -1 << QColor(0, 128, 0);
}

void TestMenuPainting::selectionBar()
{
    QFETCH(bool, withIcon);
    QFETCH(bool, fullSelect);
    QFETCH(int, barStart);
    QFETCH(QColor, textColour);
    Look l = look();
    l.fullSelect = fullSelect;
    l.selectColor = fullSelect ? kHighlight : QColor(0, 128, 0);
    State s;
    s.selected = true;
    const QImage img = render(item(QStringLiteral("&Open ..."), withIcon ? 0 : -1), s, l,
                              withIcon ? solidIcon(kIcon) : QIcon());
    const int mid = R.top() + 1;
    if (barStart >= 0) {
        QCOMPARE(at(img, barStart, mid), kHighlight);
        QCOMPARE(at(img, R.right(), mid), kHighlight);
        if (barStart > R.left())
            QCOMPARE(at(img, barStart - 1, mid), kUntouched); // the gap after the icon box
    } else {
        // No bar: the row is filled with the menu colour.
        QCOMPARE(at(img, R.left() + 19, mid), kMenu);
        QCOMPARE(at(img, R.right(), mid), kMenu);
        QCOMPARE(at(img, R.left() + 18, mid), kUntouched);
    }
    QVERIFY(!boxOf(img, textColour, R.adjusted(21, 0, -18, 0)).isEmpty());
}

void TestMenuPainting::disabledItemIsEmbossedWithoutBar_data()
{
    QTest::addColumn<bool>("colourCopy");
    QTest::addColumn<QColor>("inside");
    // A red icon on the menu colour. A colour copy keeps, bit by bit, the destination where the
    // copy's bits are set (red) and the brush where they are clear (green, blue): first the
    // light brush one pixel down and right, then the shadow brush.
    QTest::newRow("colour copy") << true << QColor(200, 128, 128);
    // Black and white: every non-white pixel takes the brush.
    QTest::newRow("black and white") << false << kShadow;
}

void TestMenuPainting::disabledItemIsEmbossedWithoutBar()
{
    QFETCH(bool, colourCopy);
    QFETCH(QColor, inside);
    Look l = look();
    l.colorEmbossed = colourCopy;
    State s;
    s.grayed = true;
    s.selected = true;
    const QImage img = render(item(QStringLiteral("&Print ..."), 5), s, l, solidIcon(kIcon), kMenu);
    const QPoint icon(R.left() + 1, R.top() + 1);
    QCOMPARE(at(img, icon.x() + 8, icon.y() + 8), inside);
    QCOMPARE(at(img, icon.x(), icon.y()), inside);
    // The light copy shows below and right of the shadow one.
    const QColor lightOnly = colourCopy ? QColor(200, 255, 255) : kLight;
    QCOMPARE(at(img, icon.x() + 16, icon.y() + 16), lightOnly);
    QCOMPARE(at(img, icon.x() + 16, icon.y()), kMenu);
    // No selection bar for a disabled item.
    QCOMPARE(at(img, R.right(), R.top() + 1), kMenu);
}

void TestMenuPainting::disabledTextIsDrawnTwice()
{
    State s;
    s.grayed = true;
    const QImage img = render(item(QStringLiteral("Revert to saved")), s);
    const QRect text = R.adjusted(21, 0, -18, 0);
    const QRect gray = boxOf(img, kGrayText, text);
    const QRect light = boxOf(img, kLight, text);
    QVERIFY(!gray.isEmpty());
    QCOMPARE(light.topLeft(), gray.topLeft() + QPoint(1, 1));
    // Wherever the grey text has no grey pixel one down and right, the light copy shows.
    int checked = 0;
    for (int y = gray.top(); y <= gray.bottom(); ++y)
        for (int x = gray.left(); x <= gray.right(); ++x)
            if (at(img, x, y) == kGrayText && at(img, x + 1, y + 1) != kGrayText) {
                QCOMPARE(at(img, x + 1, y + 1), kLight);
                ++checked;
            }
    QVERIFY(checked > 10);
}

void TestMenuPainting::complexMarks_data()
{
    QTest::addColumn<QString>("caption"); // "#" check box, "*" radio, "" no mark
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("grayed");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("expect"); // "box", "boxChecked", "radio", "radioChecked", "none"
    QTest::newRow("checked check box") << "#" << true << false << false << "boxChecked";
    QTest::newRow("empty check box") << "#" << false << false << false << "box";
    QTest::newRow("checked radio") << "*" << true << false << false << "radioChecked";
    QTest::newRow("empty radio") << "*" << false << false << false << "radio";
    QTest::newRow("checked item without a mark: radio") << "" << true << false << false << "radioChecked";
    QTest::newRow("unchecked item without a mark") << "" << false << false << false << "none";
    QTest::newRow("disabled check box: grey inside") << "#" << true << true << false << "boxChecked";
    QTest::newRow("highlighted check box") << "#" << false << false << true << "box";
}

void TestMenuPainting::complexMarks()
{
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    QFETCH(bool, grayed);
    QFETCH(bool, selected);
    QFETCH(QString, expect);
    MenuItemRecord rec = item(QStringLiteral("&Wordwrap"));
    rec.hasMark = !caption.isEmpty();
    rec.checkBox = caption == QLatin1String("#");
    State s{selected, grayed, checked};
    const QImage img = render(rec, s);
    const QPoint o(R.left() + 3, R.top() + 3); // the 13-pixel mark
    const QColor inside = grayed ? kFace : kWindow;
    const QColor boxFill = selected ? kHighlight : kMenu;
    if (expect == QLatin1String("none")) {
        QCOMPARE(at(img, o.x() + 6, o.y() + 6), kUntouched);
        QCOMPARE(at(img, R.left() + 5, R.top() + 1), kUntouched);
        return;
    }
    // The icon column is filled one pixel wider on each side (the left one is off the item).
    QCOMPARE(at(img, R.left() + 18, R.top() + 1), boxFill);
    QCOMPARE(at(img, R.left() + 1, R.top() + 1), boxFill);
    if (expect.startsWith(QLatin1String("box"))) {
        QCOMPARE(at(img, o.x(), o.y() + 6), kShadow); // outer left
        QCOMPARE(at(img, o.x() + 1, o.y() + 6), kDarkShadow); // inner left
        QCOMPARE(at(img, o.x() + 6, o.y() + 12), kLight); // outer bottom
        QCOMPARE(at(img, o.x() + 6, o.y() + 11), kLight3D); // inner bottom
        QCOMPARE(at(img, o.x() + 9, o.y() + 9), inside);
        // The tick's lowest point lies in its third column.
        QCOMPARE(at(img, o.x() + 5, o.y() + 9), expect == QLatin1String("boxChecked") ? kWindowText : inside);
    } else {
        QCOMPARE(at(img, o.x() + 5, o.y()), kShadow); // top of the ring
        QCOMPARE(at(img, o.x() + 5, o.y() + 11), kLight); // bottom of the ring
        QCOMPARE(at(img, o.x() + 5, o.y() + 1), kDarkShadow);
        QCOMPARE(at(img, o.x() + 5, o.y() + 10), kLight3D);
        QCOMPARE(at(img, o.x(), o.y()), boxFill); // outside the round button
        QCOMPARE(at(img, o.x() + 5, o.y() + 5),
                 expect == QLatin1String("radioChecked") ? kWindowText : inside);
        QCOMPARE(at(img, o.x() + 3, o.y() + 8), inside);
    }
}

void TestMenuPainting::simpleMarks()
{
    Look l = look();
    l.complexChecks = false;
    MenuItemRecord rec = item(QStringLiteral("&Rulers"));
    rec.hasMark = true;
    rec.checkBox = true;
    const QRect box(R.left(), R.top(), 18, R.height());

    // Unchecked: nothing at all, even for a "#" item.
    QImage img = render(rec, State{}, l);
    QCOMPARE(boxOf(img, kUntouched, box), box);

    // Checked: a check mark on a halftone in a sunken box.
    img = render(rec, State{false, false, true}, l);
    QCOMPARE(at(img, box.left() + 8, box.top()), kShadow);
    QCOMPARE(at(img, box.left() + 8, box.bottom()), kLight);
    const QColor a = at(img, box.left() + 2, box.top() + 2), b = at(img, box.left() + 3, box.top() + 2);
    QVERIFY(a != b);
    QVERIFY((a == kMenu && b == kLight) || (a == kLight && b == kMenu));
    QCOMPARE(at(img, box.left() + 2, box.top() + 3), b);
    const QRect tick = boxOf(img, QColor(Qt::black), box);
    QCOMPARE(tick.size(), QSize(7, 7));
    QVERIFY(box.adjusted(3, 3, -3, -3).contains(tick));

    // Highlighted: a plain menu-coloured box; radio style draws a bullet.
    rec.checkBox = false;
    img = render(rec, State{true, false, true}, l);
    QCOMPARE(at(img, box.left() + 2, box.top() + 2), kMenu);
    QCOMPARE(at(img, box.left() + 3, box.top() + 2), kMenu);
    QCOMPARE(boxOf(img, QColor(Qt::black), box).size(), QSize(6, 6));

    // Disabled: grey glyph over a light copy one pixel down and right.
    img = render(rec, State{false, true, true}, l);
    const QRect grey = boxOf(img, kGrayText, box);
    QCOMPARE(grey.size(), QSize(6, 6));
    QCOMPARE(at(img, grey.right() + 1, grey.center().y() + 1), kLight);
}

void TestMenuPainting::textAndShortcutPositions_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestMenuPainting::textAndShortcutPositions()
{
    QFETCH(bool, rtl);
    Look l = look();
    l.rightToLeft = rtl;
    const QImage img = render(item(QStringLiteral("&Cut\tCtrl+X"), 2), State{}, l, solidIcon(kIcon));
    // Text between 21 pixels from the leading edge and 18 from the trailing edge.
    const QRect text = boxOf(img, kMenuText, R);
    QVERIFY(!text.isEmpty());
    const QRect allowed = rtl ? R.adjusted(18, 0, -21, 0) : R.adjusted(21, 0, -18, 0);
    QVERIFY2(
        allowed.contains(text),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())));
    // Label at the leading side, shortcut at the trailing side, both near their edges.
    QVERIFY(text.left() - allowed.left() <= 2);
    QVERIFY(allowed.right() - text.right() <= 2);
    const QRect leftHalf = boxOf(img, kMenuText, QRect(R.left(), R.top(), R.width() / 2, R.height()));
    const QRect rightHalf = boxOf(img, kMenuText, QRect(R.center().x(), R.top(), R.width() / 2, R.height()));
    const int cutWidth = QFontMetrics(l.font).horizontalAdvance(QStringLiteral("Cut"));
    const int shortcutWidth = QFontMetrics(l.font).horizontalAdvance(QStringLiteral("Ctrl+X"));
    QVERIFY(std::abs((rtl ? rightHalf : leftHalf).width() - (rtl ? cutWidth : cutWidth)) <= 3);
    QVERIFY(std::abs((rtl ? leftHalf : rightHalf).width() - shortcutWidth) <= 3);
    // The icon column is on the leading side.
    const int iconX = rtl ? R.right() - 17 + 1 : R.left() + 1;
    QCOMPARE(at(img, iconX + 8, R.top() + 9), kIcon);
}

void TestMenuPainting::accessKeyIsUnderlined()
{
    const QImage marked = render(item(QStringLiteral("&Cut")), State{});
    const QImage plain = render(item(QStringLiteral("Cut")), State{});
    // Same glyphs; the marked one adds a line under the "C" only.
    QRect extra;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x) {
            const bool m = at(marked, x, y) == kMenuText, p = at(plain, x, y) == kMenuText;
            QVERIFY(!p || m);
            if (m && !p)
                extra |= QRect(x, y, 1, 1);
        }
    QVERIFY(!extra.isEmpty());
    QVERIFY(extra.height() <= 2);
    const QRect glyphs = boxOf(plain, kMenuText, R);
    QVERIFY(extra.top() > glyphs.bottom() - 3);
    QVERIFY(std::abs(extra.left() - glyphs.left()) <= 1);
    QVERIFY(extra.right() < glyphs.left() + QFontMetrics(font()).horizontalAdvance(QLatin1Char('C')) + 1);
}

void TestMenuPainting::separators()
{
    MenuItemRecord sep = item(QString());
    sep.type |= MenuItemRecord::Separator;
    sep.imageIndex = 0;
    const QRect S(R.left(), R.top(), R.width(), 14);
    const int lineY = R.top() + 14 / 2 - 1;
    QImage img(R.right() + 11, R.bottom() + 6, QImage::Format_RGB32);
    img.fill(kMenu);
    {
        QPainter p(&img);
        drawItem(p, S, sep, State{}, look(), palette(), solidIcon(kIcon));
    }
    // An etched line 15 pixels in from each side: shadow over light.
    QCOMPARE(at(img, S.left() + 15, lineY), kShadow);
    QCOMPARE(at(img, S.right() - 15, lineY), kShadow);
    QCOMPARE(at(img, S.left() + 16, lineY + 1), kLight);
    QCOMPARE(at(img, S.left() + 14, lineY), kMenu);
    QCOMPARE(at(img, S.right() - 14, lineY), kMenu);
    QCOMPARE(at(img, S.left() + 50, lineY - 1), kMenu);
    QCOMPARE(boxOf(img, kIcon, S), QRect()); // a separator shows no image

    sep.text = QStringLiteral("Colours");
    img.fill(kMenu);
    {
        QPainter p(&img);
        drawItem(p, S, sep, State{}, look(), palette());
    }
    // The title, engraved and centred, blanks the line behind it.
    const QRect lightTitle = boxOf(img, kLight3D, S);
    QVERIFY(!lightTitle.isEmpty());
    QVERIFY(std::abs(lightTitle.center().x() - 1 - S.center().x()) <= 2);
    int engraved = 0;
    for (int y = lightTitle.top(); y <= lightTitle.bottom(); ++y)
        for (int x = lightTitle.left(); x <= lightTitle.right(); ++x)
            if (at(img, x, y) == kLight3D) {
                QCOMPARE(at(img, x - 1, y - 1), kShadow);
                ++engraved;
            }
    QVERIFY(engraved > 10);
    const int titleWidth = QFontMetrics(look().separatorFont).horizontalAdvance(QStringLiteral(" Colours "));
    const int blankLeft = S.left() + 1 + (S.width() - titleWidth) / 2;
    QCOMPARE(at(img, blankLeft + 1, lineY), kMenu);
    QCOMPARE(at(img, blankLeft - 3, lineY), kShadow);
    QCOMPARE(at(img, S.left() + 16, lineY), kShadow);
}

void TestMenuPainting::hiddenItemDrawsNothing()
{
    const QImage img = render(item(QStringLiteral("!Spare"), 0), State{true, false, true}, look(),
                              solidIcon(kIcon));
    QCOMPARE(boxOf(img, kUntouched, img.rect()), img.rect());
    QCOMPARE(measureItem(item(QStringLiteral("!Spare")), font(), 19), QSize(0, 0));
}

void TestMenuPainting::submenuArrow_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<bool>("selected");
    QTest::newRow("left to right") << false << false;
    QTest::newRow("right to left") << true << false;
    QTest::newRow("highlighted") << false << true;
}

void TestMenuPainting::submenuArrow()
{
    QFETCH(bool, rtl);
    QFETCH(bool, selected);
    Look l = look();
    l.rightToLeft = rtl;
    MenuItemRecord rec = item(QStringLiteral("&Toolbars"));
    rec.opensSubmenu = true;
    const QImage img = render(rec, State{selected, false, false}, l);
    const QColor colour = selected ? kHighlightText : kMenuText;
    // A 13-pixel cell in the top trailing corner, 2 pixels in; the arrow is 4 wide, 7 high,
    // its point towards the trailing edge.
    const QRect cell = rtl ? QRect(R.left() + 2, R.top() + 2, 13, 13)
                           : QRect(R.right() - 2 - 12, R.top() + 2, 13, 13);
    const QRect arrow = boxOf(img, colour, cell);
    QCOMPARE(arrow, QRect(cell.left() + 4, cell.top() + 3, 4, 7));
    const int baseX = rtl ? arrow.right() : arrow.left();
    const int pointX = rtl ? arrow.left() : arrow.right();
    QCOMPARE(at(img, baseX, arrow.top()), colour);
    QCOMPARE(at(img, pointX, arrow.top() + 3), colour);
    QVERIFY(at(img, pointX, arrow.top()) != colour);
}

void TestMenuPainting::menuBarTitle()
{
    MenuItemRecord rec = item(QStringLiteral("&Edit"));
    rec.onMenuBar = true;
    const QRect bar(R.left(), R.top(), 40, 19);
    auto draw = [&](bool open) {
        QImage img(R.right() + 11, R.bottom() + 6, QImage::Format_RGB32);
        img.fill(kUntouched);
        QPainter p(&img);
        drawItem(p, bar, rec, State{open, false, false}, look(), palette());
        return img;
    };
    const QImage closed = draw(false), open = draw(true);
    QCOMPARE(at(closed, bar.left(), bar.top()), kMenu);
    QCOMPARE(at(closed, bar.right(), bar.bottom()), kMenu);
    QCOMPARE(at(closed, bar.right() + 1, bar.top()), kUntouched);
    const QRect text = boxOf(closed, kMenuText, bar);
    QVERIFY(std::abs(text.center().x() - bar.center().x()) <= 1); // centred
    // While its popup is open: sunken, text 2 right and 1 down.
    QCOMPARE(at(open, bar.left() + 10, bar.top()), kShadow);
    QCOMPARE(at(open, bar.left(), bar.top() + 5), kShadow);
    QCOMPARE(at(open, bar.left() + 10, bar.bottom()), kLight);
    QCOMPARE(at(open, bar.right(), bar.top() + 5), kLight);
    QCOMPARE(boxOf(open, kMenuText, bar), text.translated(2, 1));
    // The hot title's raised edge.
    QImage hot = closed;
    {
        QPainter p(&hot);
        drawHotTitle(p, bar, palette());
    }
    QCOMPARE(at(hot, bar.left() + 10, bar.top()), kLight);
    QCOMPARE(at(hot, bar.left() + 10, bar.bottom()), kShadow);
    QCOMPARE(boxOf(hot, kMenuText, bar), text);
}

void TestMenuPainting::measuring()
{
    const QFont f = font();
    const QFontMetrics fm(f);
    MenuItemRecord sep = item(QString());
    sep.type |= MenuItemRecord::Separator;
    QCOMPARE(measureItem(sep, f, 19), QSize(1, fm.height() + 1));
    QCOMPARE(measureItem(sep, f, 60), QSize(1, 30)); // never under half a row
    const int label = fm.horizontalAdvance(QStringLiteral("Open ..."));
    const QSize open = measureItem(item(QStringLiteral("&Open ...")), f, 19);
    QVERIFY(std::abs(open.width() - (label + 42)) <= 1); // the label, the icon column and margins
    QCOMPARE(open.height(), std::max(19, fm.height()));
    QCOMPARE(measureItem(item(QStringLiteral("&Open ...")), f, 30).height(), 30);
    MenuItemRecord title = item(QStringLiteral("&File"));
    title.onMenuBar = true;
    QVERIFY(std::abs(measureItem(title, f, 19).width() - (fm.horizontalAdvance(QStringLiteral("File")) + 12))
            <= 1);
    // The shortcut goes to the menu's own column; the label keeps a gap before it.
    const QSize withShortcut = measureItem(item(QStringLiteral("&Open ...\tCtrl+O")), f, 19);
    QVERIFY(withShortcut.width() > label + 42);
    QVERIFY(withShortcut.width() < label + 42 + fm.horizontalAdvance(QStringLiteral("Ctrl+O")));
    QCOMPARE(rowHeight(f), std::max(18, fm.height() + 6));
}

QTEST_MAIN(TestMenuPainting)
#include "tst_menu_painting.moc"
