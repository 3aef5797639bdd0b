#pragma once

#include <QColor>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <optional>

class QTextCharFormat;
class QTextFragment;

// The common format of a selection, and changes of it, over a QTextCursor: no widget needed.
//
// A getter reports the value every run (character formats) or every paragraph (block formats)
// of the selection shares, and std::nullopt when they differ. Without a selection it reports the
// format the cursor would type with. Character formats that a run does not set report the
// document's defaults given as `Fallback`.
//
// A setter changes every run or paragraph of the selection; without a selection it changes the
// format the cursor types with next, which the caller then adopts from cursor(). Each setter is
// one edit of the document.
class SelectionFormat
{
public:
    struct Fallback
    {
        QColor color; // the text colour where a run sets none
        QString family; // the document's default font
        double pointSize = 0;
    };

    SelectionFormat(const QTextCursor &cursor, Fallback fallback);

    std::optional<bool> bold() const;
    std::optional<bool> italic() const;
    std::optional<bool> underline() const;
    std::optional<bool> strikeOut() const;
    std::optional<QColor> color() const;
    std::optional<QString> fontFamily() const;
    std::optional<double> pointSize() const;
    std::optional<int> charOffset() const; // twips, positive raises
    std::optional<Qt::Alignment> alignment() const; // Qt::AlignLeft, AlignHCenter, AlignRight or AlignJustify
    std::optional<bool> bullet() const;
    std::optional<int> leftIndent() const; // pixels
    std::optional<int> hangingIndent() const; // pixels

    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setStrikeOut(bool on);
    void setColor(const QColor &color);
    bool setFontFamily(const QString &family); // false for an empty name
    bool setPointSize(double points); // false outside 1 to 1638 points
    void setCharOffset(int twips);
    void setAlignment(Qt::Alignment alignment);
    void setBullet(bool on);
    bool setLeftIndent(int pixels); // false outside 0 to 20000 pixels
    void setHangingIndent(int pixels);

    const QTextCursor &cursor() const { return m_cursor; }

    // Calls `visit(start, end, fragment)` for each formatted run that overlaps the document
    // range [from, to), clipped to it, until it returns false. Paragraph separators are not runs.
    static void forEachRun(
        const QTextDocument &doc, int from, int to,
        const std::function<bool(int start, int end, const QTextFragment &fragment)> &visit);

private:
    template<typename T, typename F>
    std::optional<T> commonChar(F get) const;
    template<typename T, typename F>
    std::optional<T> commonBlock(F get) const;
    void mergeChar(const QTextCharFormat &f);

    QTextCursor m_cursor;
    Fallback m_fallback;
};
