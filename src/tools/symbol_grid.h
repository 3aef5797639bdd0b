#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Where the symbol picker puts its cells, in twips inside the grid area: one cell per code from
// 33 to 255, filled row by row; neighbouring cells overlap by 20 twips so their borders make
// single lines. Rows that do not fit the area are reached by scrolling, a row at a time.
namespace symbolgrid {

constexpr int FirstCode = 33;
constexpr int LastCode = 255;
constexpr int CodeCount = LastCode - FirstCode + 1;

constexpr int CellWidth = 315;
constexpr int CellHeight = 375;
constexpr int AreaWidth = 5895;
constexpr int AreaHeight = 3735;
constexpr int EnlargedWidth = 675;
constexpr int EnlargedHeight = 720;

struct Cell
{
    int code = 0;
    QPointF topLeft; // twips
};

struct Fill
{
    QList<Cell> cells;
    int rowLength = 0; // cells before the first row break; 0 when there was none
    int scrollRows = 0; // rows that do not fit the area
};

// The cells of codes FirstCode + startNumber to LastCode (none for a start past the end).
Fill layout(int startNumber);

// The enlarged copy of a cell, centred over it.
QRectF enlargedRect(QPointF cellTopLeft);

} // namespace symbolgrid
