#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <Qt>
#include <memory>

class QTextCursor;

namespace rtf {

// Character properties of a run of text as the reader resolved them.
struct CharProps {
    QString family; // empty when the file names no font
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

struct ParaProps {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int firstLineTwips = 0; // negative for a hanging indent
    bool bullet = false;

    bool operator==(const ParaProps &) const = default;
};

// What the reader produces, in document order. Text never holds paragraph separators.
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
    void finish(const ParaProps &props) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rtf
