#pragma once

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
// control. Positions count in the control's Text, where every paragraph ends with CR LF (two
// characters); the document underneath has one separator per paragraph. A soft line break is
// 0x0B in Text; a picture one object character.
//
// Mixed selections report std::nullopt for an attribute ("undetermined").
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };
    enum class FileFormat { Rtf, PlainText };

    explicit RichTextBox(QWidget *parent = nullptr);

    // Shows `doc` (owned elsewhere) instead of the control's own document.
    void setTextDocument(QTextDocument *doc);

    // --- text and positions (CR LF space) ---
    QString Text() const;
    void setText(const QString &text);
    int textLength() const;
    QString textRange(int start, int length) const;
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int pos); // collapses the selection
    void setSelLength(int len); // from SelStart
    void select(int start, int length);
    QString SelText() const;
    void setSelText(const QString &text); // replaces the selection, formatting of the caret
    QByteArray SelRTF() const;
    void setSelRTF(const QByteArray &rtf);

    int toDocumentPosition(int textPos) const;
    // Calls `visit(start, end, fragment)` for each formatted run that overlaps the document
    // range [from, to), clipped to it, until it returns false. Paragraph separators are not runs.
    void forEachRun(
        int from, int to,
        const std::function<bool(int start, int end, const QTextFragment &fragment)> &visit) const;
    int toTextPosition(int docPos) const;
    // The document's characters (one separator per paragraph), kept in step with every edit.
    const TextMirror &textMirror() const { return m_mirror; }

    // --- selection attributes ---
    std::optional<bool> SelBold() const;
    std::optional<bool> SelItalic() const;
    std::optional<bool> SelUnderline() const;
    std::optional<bool> SelStrikeThru() const;
    std::optional<QColor> SelColor() const;
    std::optional<QString> SelFontName() const;
    std::optional<double> SelFontSize() const;
    std::optional<int> SelCharOffset() const; // twips, positive raises
    std::optional<int> SelAlignment() const;
    std::optional<bool> SelBullet() const;
    std::optional<int> SelIndent() const; // left indent, pixels
    std::optional<int> SelHangingIndent() const; // pixels
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelUnderline(bool on);
    void setSelStrikeThru(bool on);
    void setSelColor(const QColor &c);
    bool setSelFontName(const QString &name);
    bool setSelFontSize(double points);
    void setSelCharOffset(int twips);
    void setSelAlignment(int alignment);
    void setSelBullet(bool on);
    bool setSelIndent(int pixels);
    void setSelHangingIndent(int pixels);

    // --- files ---
    bool LoadFile(const QString &path, QString *error = nullptr, FileFormat format = FileFormat::Rtf);
    bool SaveFile(const QString &path, QString *error = nullptr, FileFormat format = FileFormat::Rtf);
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
    // The text changed: at `pos` (Text space) `removed` gave way to `addedLength` characters.
    void textEdited(int pos, const QString &removed, int addedLength);
    // Emitted once for every change of the text, after textEdited.
    void Change();
    // The formatting changed and the text did not.
    void FormatChange();
    void KeyUp(int key, Qt::KeyboardModifiers shift);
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
    template<typename T, typename F>
    std::optional<T> commonChar(F get) const;
    template<typename T, typename F>
    std::optional<T> commonBlock(F get) const;
    void mergeSel(const QTextCharFormat &f);
    void resyncMirror();

    TextMirror m_mirror;
    QTextCharFormat m_defaultFormat;
    bool m_selectionHidden = false;
    bool m_switchingLayout = false;
    rtf::LostContent m_lostContent;
    QPalette m_shownPalette;
};
