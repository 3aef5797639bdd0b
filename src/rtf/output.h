#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QTextListFormat>
#include <Qt>
#include <memory>
#include <vector>

class QTextCursor;

namespace rtf {

// Character properties of a run of text as the reader resolved them.
struct CharProps
{
    QString family; // empty when the file names no font
    QString link; // the target of the hyperlink the run belongs to, or empty
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hasColour = false;
    QRgb colour = 0;
    int offsetTwips = 0;

    bool operator==(const CharProps &) const = default;
};

size_t qHash(const CharProps &p, size_t seed = 0);

// The list a paragraph is an item of. Items of one `id` form one list across other
// paragraphs; a deeper level is a list of its own inside it.
struct ListProps
{
    int id = 0; // 0: not a list item
    int level = 0;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    int start = 1;
    QString prefix;
    QString suffix;

    bool operator==(const ListProps &) const = default;
};

struct ParaProps
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int firstLineTwips = 0; // negative for a hanging indent
    ListProps list;

    bool operator==(const ParaProps &) const = default;
};

// What the reader produces, in document order. Text never holds paragraph separators.
//
// Tables come as rows: beginRow() before the first content of a row, then each cell's text and
// paragraphs followed by endCell(), then endRow(); endTable() before the first content after
// the last row.
class Output
{
public:
    virtual ~Output() = default;
    // `text` may point into the reader's own buffer: copy it to keep it past the call.
    virtual void text(const QString &text, const CharProps &props) = 0;
    // Ends the current paragraph, which takes `props`.
    virtual void paragraph(const ParaProps &props) = 0;
    // `key` names the picture's data (same data, same key).
    virtual void picture(const QImage &image, QSizeF displayPixels, const QString &key) = 0;
    virtual void beginRow(int cellsKnown) { Q_UNUSED(cellsKnown); }
    // Ends a cell, whose last paragraph takes `props`.
    virtual void endCell(const ParaProps &props) { paragraph(props); }
    // `rightEdgesTwips`: the right edge of each cell from the row's left, as the file gives them.
    virtual void endRow(const std::vector<int> &rightEdgesTwips) { Q_UNUSED(rightEdgesTwips); }
    virtual void endTable() { }
    // End of input; `props` are the paragraph properties in force for an unterminated last
    // paragraph.
    virtual void finish(const ParaProps &props) = 0;
};

// Writes into a QTextDocument at a cursor.
class CursorOutput final : public Output
{
public:
    explicit CursorOutput(QTextCursor &cursor);
    ~CursorOutput() override;

    void text(const QString &text, const CharProps &props) override;
    void paragraph(const ParaProps &props) override;
    void picture(const QImage &image, QSizeF displayPixels, const QString &key) override;
    void beginRow(int cellsKnown) override;
    void endCell(const ParaProps &props) override;
    void endRow(const std::vector<int> &rightEdgesTwips) override;
    void endTable() override;
    void finish(const ParaProps &props) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rtf
