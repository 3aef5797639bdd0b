#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's one open/save dialog. Its values keep what the last use left, so every command
// sets what it relies on before showing it. Filters are written "Description|pattern|…" and shown
// in Qt's form "Description (patterns)".
class FileDialog
{
public:
    QString title;
    QString fileName;
    QString filter;
    int filterIndex = 1; // 1-based, as the filter list counts
    // Saving only: added as ".<extension>" to a name typed without one while a filter for
    // "*.<extension>" is chosen. Empty: names are taken as typed.
    QString defaultExtension;

    // Each returns false when the user cancelled.
    bool showOpen(QWidget *parent);
    bool showSave(QWidget *parent);

    // "RTF Files (*.rtf)|*.rtf|All files (*.*)|*.*" -> {"RTF Files (*.rtf)", "All files (*)"}
    static QStringList toQtFilters(const QString &filter);
    // True when the Qt filter "Description (*.a *.b)" lists "*.<extension>".
    static bool filterHasExtension(const QString &qtFilter, const QString &extension);

private:
    bool show(QWidget *parent, bool save);
};
