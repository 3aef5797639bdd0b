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

void Document::setContent(const QByteArray &data)
{
    m_unkept = documentcontent::replace(*m_text, data, m_defaultFormat);
    emit loaded();
}

bool Document::save(const QString &path, QString *why) const
{
    return ShellInfo::writeFile(path, rtf::write(*m_text), why);
}
