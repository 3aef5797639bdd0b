/*
 * Paints a fixed inch ruler across a strip of fixed height that stretches to the window's width: a
 * base-coloured band inset in the window colour, with the inch number at each whole inch after
 * zero and ticks of three heights between.
 */
#include "shell/ruler.h"

#include "codepage/units.h"

#include <QPainter>

Ruler::Ruler(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(units::twipsToPixels(315));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Ruler::sizeHint() const
{
    // Same height as the fixed height set in the constructor.
    return QSize(800, units::twipsToPixels(315));
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect band = rect().adjusted(2, 3, -2, -3);
    p.fillRect(band, palette().base());
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const double inch = 96.0; // logical pixels
    // i counts eighths of an inch; at 96 logical pixels per inch each eighth is 12 px, and the
    // loop stops at the band's right edge.
    for (int i = 0; i * inch / 8 < band.width(); ++i) {
        const int x = band.left() + qRound(i * inch / 8);
        if (i % 8 == 0) {
            if (i > 0)
                p.drawText(QRect(x - 10, band.top(), 20, band.height()), Qt::AlignCenter,
                           QString::number(i / 8));
        } else {
            // Half-inch ticks are 5 px, quarter-inch 3 and eighth 2; e.g. i = 12 is 1.5 in, so i %
            // 4 == 0 gives 5.
            const int h = (i % 4 == 0) ? 5 : (i % 2 == 0 ? 3 : 2);
            p.drawLine(x, band.bottom() - h, x, band.bottom());
        }
    }
}
