#pragma once

#include <QFileIconProvider>

// Icons and type names for a file dialog, taken from file names alone. Qt's own provider reads
// the start of every file to guess its type, and a read can block for good (a kernel log in
// /proc, a file on a hung mount): the dialog, and with it the program, would stop.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};
