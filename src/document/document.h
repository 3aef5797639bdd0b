#pragma once

#include "document/plain_text_file.h"
#include "rtf/rtf.h"

#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <optional>

class QTextDocument;
class UndoManager;

// One open document, apart from any window: its text, its identity (the file it lives in, or
// "Untitled:" and its number), whether it changed since it was opened, and its undo history.
class Document : public QObject
{
    Q_OBJECT
public:
    // `number` is the document's number for this run of the program: "Untitled:<number>".
    explicit Document(int number, QObject *parent = nullptr);
    ~Document() override;

    int number() const { return m_number; }
    QTextDocument *textDocument() const { return m_text; }
    UndoManager &undoManager() const { return *m_undo; }
    // The format new text takes: the display font at 15.75 points.
    QTextCharFormat defaultCharFormat() const { return m_defaultFormat; }

    // The full path of the document's file; empty while it has none.
    QString filePath() const { return m_path; }
    void setFilePath(const QString &path);
    bool isUntitled() const { return m_path.isEmpty(); }
    // The document's identity as windows and tabs show it: its path, or "Untitled:<number>".
    QString caption() const;

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // Reads the file at `path` in place of the whole text (RTF, else plain text); the path does
    // not change. False, with the reason in words in `why`, when the file cannot be read.
    bool load(const QString &path, QString *why = nullptr);
    enum class ContentType { RtfOrPlainText, PlainText };
    // The bytes of a file (RTF, else plain text) in place of the whole text, as one change.
    void setContent(const QByteArray &data, ContentType type = ContentType::RtfOrPlainText);
    // Writes the document to `path` in its file format, through a temporary file; false, with
    // the reason, on failure (the old file is then as it was).
    bool save(const QString &path, QString *why = nullptr) const;
    // What the content last read held that the document cannot keep (footnotes, comments …).
    rtf::LostContent unkeptContent() const { return m_unkept; }

    // RTF, unless the document came from a file that was not RTF: then it is written back as
    // plain text, in that file's encoding and line ends.
    enum class FileFormat { Rtf, PlainText };
    FileFormat fileFormat() const { return m_format; }
    // PlainText only for a document that came from plain text.
    void setFileFormat(FileFormat format);
    // Takes the file format of `fileBytes`, the document's own file, for a text that came from
    // elsewhere (a recovery copy): a plain-text file is written back as plain text, as it was.
    void keepFileFormatOf(const QByteArray &fileBytes);
    // True when saving as plain text would lose something the document holds (formatting,
    // pictures, characters the encoding lacks) and nobody has said that is all right.
    bool savingLosesSomething() const;
    // Saving as plain text may lose it: asked once.
    void acceptLoss() { m_lossAccepted = true; }

signals:
    void captionChanged(const QString &caption);
    void modifiedChanged(bool modified);
    // The whole text was replaced by a file's.
    void loaded();

private:
    // How the file the text came from held it; none for RTF. Saving follows it.
    void takePlainFormat(std::optional<plaintextfile::Format> format);

    int m_number;
    QTextDocument *m_text;
    UndoManager *m_undo;
    QTextCharFormat m_defaultFormat;
    QString m_path;
    bool m_modified = false;
    FileFormat m_format = FileFormat::Rtf;
    std::optional<plaintextfile::Format> m_plainFormat; // how the file read held its text
    bool m_lossAccepted = false;
    rtf::LostContent m_unkept;
};
