#pragma once

#include <QString>

class QWidget;

// The main window's one file dialog, `CM1`. Its properties keep their values between uses, so
// every command sets what it relies on before showing it. Filters are written as
// "Description|pattern|Description|pattern"; they are shown in Qt's "Description (patterns)".
class CommonDialog
{
public:
    QString DialogTitle;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;

    // Each returns false when the user cancelled.
    bool ShowOpen(QWidget *parent);
    bool ShowSave(QWidget *parent);

    // "RTF Files (*.rtf)|*.rtf|All files (*.*)|*.*" -> {"RTF Files (*.rtf)", "All files (*)"}
    static QStringList toQtFilters(const QString &filter);

private:
    bool show(QWidget *parent, bool save);
};
