#pragma once

#include "editor/selection_format.h"
#include "editor/text_mirror.h"
#include "rtf/rtf.h"

#include <QColor>
#include <QTextEdit>
#include <functional>
#include <optional>

class QTextBlock;
class QPainter;
class QTextFragment;

// The document control: a QTextEdit that offers what the program expects of a rich-text
// control.
//
// Text and positions. The control's text ends every paragraph with CR LF (crlfText()), and
// positions (selection start and length, line starts) count both characters. The document
// underneath has one separator per paragraph; position in the CR LF text = document position +
// number of paragraph breaks before it, and a position between CR and LF counts as the end of
// the paragraph. Setting text that holds CR LF, a lone CR or a lone LF makes paragraph breaks. A
// soft line break is 0x0B in that text; a picture one object character.
//
// Selection formats are those of SelectionFormat: a mixed selection reports std::nullopt.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // Shows `doc` (owned elsewhere) instead of the control's own document.
    void setTextDocument(QTextDocument *doc);

    // --- text and positions (CR LF space) ---
    QString crlfText() const;
    // Replaces the whole text, in the default format, as one edit.
    void setCrlfText(const QString &text);
    int textLength() const;
    QString textRange(int start, int length) const;
    int selectionStart() const;
    int selectionLength() const;
    void setSelectionStart(int pos); // collapses the selection
    void setSelectionLength(int len); // from selectionStart()
    void select(int start, int length);
    QString selectedText() const;
    void replaceSelection(const QString &text); // in the format of the caret
    QByteArray selectedRtf() const;
    void replaceSelectionWithRtf(const QByteArray &rtf);

    int toDocumentPosition(int textPos) const;
    // Calls `visit(start, end, fragment)` for each formatted run that overlaps the document
    // range [from, to), clipped to it, until it returns false. Paragraph separators are not runs.
    void forEachRun(
        int from, int to,
        const std::function<bool(int start, int end, const QTextFragment &fragment)> &visit) const;
    int toTextPosition(int docPos) const;
    // The document's characters (one separator per paragraph), kept in step with every edit.
    const TextMirror &textMirror() const { return m_mirror; }

    // --- the selection's format ---
    SelectionFormat selectionFormat() const;
    std::optional<bool> selectionBold() const { return selectionFormat().bold(); }
    std::optional<bool> selectionItalic() const { return selectionFormat().italic(); }
    std::optional<bool> selectionUnderline() const { return selectionFormat().underline(); }
    std::optional<bool> selectionStrikeOut() const { return selectionFormat().strikeOut(); }
    std::optional<QColor> selectionColor() const { return selectionFormat().color(); }
    std::optional<QString> selectionFontFamily() const { return selectionFormat().fontFamily(); }
    std::optional<double> selectionPointSize() const { return selectionFormat().pointSize(); }
    std::optional<int> selectionCharOffset() const { return selectionFormat().charOffset(); }
    std::optional<Qt::Alignment> selectionAlignment() const { return selectionFormat().alignment(); }
    std::optional<bool> selectionBullet() const { return selectionFormat().bullet(); }
    std::optional<int> selectionIndent() const { return selectionFormat().leftIndent(); }
    std::optional<int> selectionHangingIndent() const { return selectionFormat().hangingIndent(); }
    // Each changes the selection, or without one the format typed next.
    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void setSelectionUnderline(bool on);
    void setSelectionStrikeOut(bool on);
    void setSelectionColor(const QColor &c);
    bool setSelectionFontFamily(const QString &name);
    bool setSelectionPointSize(double points);
    void setSelectionCharOffset(int twips);
    void setSelectionAlignment(Qt::Alignment alignment);
    void setSelectionBullet(bool on);
    bool setSelectionIndent(int pixels);
    void setSelectionHangingIndent(int pixels);

    // --- content ---
    // Reads the bytes of a document (RTF, else plain text) in place of the whole content.
    void loadBytes(const QByteArray &data);
    // The caret at the start of the text, typing in the default format: where a freshly loaded
    // document wants it.
    void caretToStart();
    // Our layout for documents of paragraphs, Qt's for documents with tables: for when the text
    // was replaced from outside the control.
    void fitLayout();
    // What the document last loaded held that this control cannot (footnotes, comments ...).
    rtf::LostContent lostContent() const { return m_lostContent; }

    // --- lines (display lines: a wrapped paragraph counts several) ---
    int lineCount() const;
    int lineFromChar(int textPos) const;
    int lineIndex(int line) const; // first character of a line, -1 when there is no such line

    void hideSelection(bool hide);
    bool selectionHidden() const { return m_selectionHidden; }
    void setWordWrap(bool on);
    bool wordWrap() const;

    // --- page layout (printing) ---
    // Lays the text from `start` out for `target` into the rectangle left, top, right, bottom
    // (twips from the painter's origin), as many whole lines as fit, and draws it with `painter`
    // when there is one. Returns the first character that did not fit: the text length when all
    // did, `start` itself when not even one line fits (a picture taller than the rectangle).
    struct PageRange
    {
        QPainter *painter = nullptr;
        const QPaintDevice *target = nullptr;
        int left = 0, top = 0, right = 0, bottom = 0;
        int start = 0;
    };
    int formatRange(const PageRange &range) const;

    QTextCharFormat defaultCharFormat() const { return m_defaultFormat; }
    void setDefaultCharFormat(const QTextCharFormat &f);

signals:
    // The text changed: at `pos` (CR LF space) `removed` gave way to `addedLength` characters.
    void textEdited(int pos, const QString &removed, int addedLength);
    // Emitted once for every change of the text, after textEdited.
    void changed();
    // The formatting changed and the text did not.
    void formatChanged();
    // A key was released (not an automatic repeat); Return and Enter report 13.
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    // Ctrl+Z and Ctrl+Y: the document window keeps the one undo history.
    void undoRequested();
    void redoRequested();

protected:
    void keyReleaseEvent(QKeyEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void adoptDocument();
    void onContentsChange(int pos, int removed, int added);
    QString rawText(int from, int to) const; // document characters, U+2029 between blocks
    int separatorsIn(int from, int to) const; // paragraph separators among them
    static QString rawToText(QStringView raw);
    static QString textToInsertable(const QString &text);
    template<typename F>
    auto changeSelectionFormat(F change);
    void resyncMirror();

    TextMirror m_mirror;
    QTextCharFormat m_defaultFormat;
    bool m_selectionHidden = false;
    bool m_switchingLayout = false;
    rtf::LostContent m_lostContent;
    QPalette m_shownPalette;
};
