/*
 * Holds one document's text in a QTextDocument it owns, together with its file identity, its
 * modified flag and how it will be written back. setContent takes the plain-text format of the
 * incoming bytes (none for RTF), and that format decides the file format. save then writes plain
 * text in that format, or RTF. setFilePath and setModified emit their signals only on a real
 * change.
 */
#include "document/document.h"

#include "document/undo_manager.h"
#include "editor/document_content.h"
#include "fonts/display_font.h"
#include "platform/shell_info.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QTextDocument>

Document::Document(int number, QObject *parent)
    : QObject(parent), m_number(number), m_text(new QTextDocument(this)), m_undo(new UndoManager(this))
{
    m_text->setUndoRedoEnabled(false); // the undo manager keeps the one history
    textformat::setFamily(m_defaultFormat, QString::fromLatin1(DisplayFont::Family));
    m_defaultFormat.setFontPointSize(15.75);
}

Document::~Document() = default;

void Document::setFilePath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit captionChanged(caption());
}

QString Document::caption() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled:%1").arg(m_number) : m_path;
}

void Document::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool Document::load(const QString &path, QString *why)
{
    QByteArray data;
    if (!ShellInfo::readFile(path, &data, why))
        return false;
    setContent(data);
    return true;
}

void Document::setContent(const QByteArray &data, ContentType type)
{
    // A file named as plain text is read as plain text, RTF codes and all.
    const bool plain = type == ContentType::PlainText;
    // The format is taken before the text is replaced, so the file format already matches the new
    // content when loaded is emitted.
    takePlainFormat(plain ? plaintextfile::textFormatOf(data) : plaintextfile::formatOf(data));
    m_unkept = documentcontent::replace(*m_text, data, m_defaultFormat, plain);
    emit loaded();
}

void Document::setFileFormat(FileFormat format)
{
    // Switching to PlainText is ignored unless the last content came from plain text. Saving as
    // plain text dereferences m_plainFormat.
    if (format == FileFormat::Rtf || m_plainFormat)
        m_format = format;
}

void Document::keepFileFormatOf(const QByteArray &fileBytes)
{
    takePlainFormat(plaintextfile::formatOf(fileBytes));
}

void Document::takePlainFormat(std::optional<plaintextfile::Format> format)
{
    m_plainFormat = format;
    m_format = m_plainFormat ? FileFormat::PlainText : FileFormat::Rtf;
    // New content clears any earlier consent to losing what plain text cannot keep.
    m_lossAccepted = false;
}

bool Document::savingLosesSomething() const
{
    // The order of the tests matters: m_plainFormat is only dereferenced when the format is
    // PlainText, and both setters allow that only while a plain format is present.
    return m_format == FileFormat::PlainText && !m_lossAccepted
           && !plaintextfile::keepsEverything(*m_text, m_defaultFormat, m_plainFormat->encoding);
}

bool Document::save(const QString &path, QString *why) const
{
    // The bytes are built in full before writing, so a failed write leaves the old file alone.
    const QByteArray bytes = m_format == FileFormat::PlainText
                                 ? plaintextfile::bytesOf(*m_text, *m_plainFormat)
                                 : rtf::write(*m_text);
    return ShellInfo::writeFile(path, bytes, why);
}
