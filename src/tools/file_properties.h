#pragma once

#include <QDateTime>
#include <QString>

// What the document properties dialog shows of a document's file, as text.
struct FileProperties
{
    QString name; // the file's title
    QString location; // the whole file name, path included
    QString size; // "532 bytes", "1.30 KB", ...
    QString created; // day/month/year hour:minute:second, UTC
    QString modified;
    QString accessed; // day/month/year only
    bool hidden = false;
    bool readOnly = false;
    bool system = false;
    bool archive = false;
};

// `fileName` is the document window's caption: a full path, or "Untitled:" and a number for
// a document without a file, which reads as zero bytes with the zero file time.
FileProperties filePropertiesOf(const QString &fileName);

// Every number in plain decimal without leading zeros: "5/3/2004 9:7:2", and "5/3/2004".
QString fileTimeText(const QDateTime &time);
QString fileDateText(const QDateTime &time);
