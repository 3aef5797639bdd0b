/*
 * Computes the twips position of every symbol cell from a start number: cells step 295 twips
 * across and break to a new row past 5580 twips, which gives 19 cells per row.
 */
#include "tools/symbol_grid.h"

namespace symbolgrid {

namespace {
constexpr int Margin = 100;
constexpr int Overlap = 20;
} // namespace

Fill layout(int startNumber)
{
    Fill fill;
    int rowStart = 1;
    int row = 1;
    for (int i = 1; i <= CodeCount; ++i) {
        // With i = 1 and a start of 19, the code is 52.
        const int code = FirstCode - 1 + startNumber + i;
        if (code > LastCode || code < FirstCode)
            break;
        double x = Margin + (CellWidth - Overlap) * double(i - rowStart);
        if (x > AreaWidth - CellWidth) {
            rowStart = i;
            if (fill.rowLength == 0)
                fill.rowLength = i - 1;
            ++row;
            // Counts each row from row 10 on as one that does not fit, since 355 × row + 375 then
            // passes 3735.
            if ((CellHeight - Overlap) * row + CellHeight > AreaHeight)
                ++fill.scrollRows;
            x = Margin;
        }
        fill.cells.append({code, QPointF(x, (CellHeight - Overlap) * (row - 0.7))});
    }
    return fill;
}

QRectF enlargedRect(QPointF cellTopLeft)
{
    return QRectF(cellTopLeft.x() - (EnlargedWidth - CellWidth) / 2.0,
                  cellTopLeft.y() - (EnlargedHeight - CellHeight) / 2.0, EnlargedWidth, EnlargedHeight);
}

} // namespace symbolgrid
