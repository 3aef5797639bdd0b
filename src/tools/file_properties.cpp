/*
 * Turns a file's shell data into the texts the properties dialog shows: its title, full path,
 * formatted size, and UTC times in unpadded day/month/year form.
 */
#include "tools/file_properties.h"

#include "platform/shell_info.h"

QString fileDateText(const QDateTime &time)
{
    // Converting to UTC first gives the UTC day, which can differ from the local day near
    // midnight.
    const QDate d = time.toUTC().date();
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QString fileTimeText(const QDateTime &time)
{
    const QTime t = time.toUTC().time();
    return fileDateText(time) + QStringLiteral(" %1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

FileProperties filePropertiesOf(const QString &fileName)
{
    const ShellInfo::FileData data = ShellInfo::findFile(fileName);
    FileProperties p;
    p.name = ShellInfo::fileTitle(fileName);
    p.location = fileName;
    p.size = ShellInfo::formatByteSize(data.size);
    p.created = fileTimeText(data.created);
    p.modified = fileTimeText(data.modified);
    p.accessed = fileDateText(data.accessed);
    p.hidden = data.hidden;
    p.readOnly = data.readOnly;
    p.system = data.system;
    p.archive = data.archive;
    return p;
}
