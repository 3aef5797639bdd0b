/*
 * Converts "Description|pattern" filter strings into Qt name filters and runs Qt's own file dialog
 * for opening or saving. ShowOpen and ShowSave both go through show, which seeds the dialog from
 * the public fields. It writes FileName and FilterIndex back only when a file was accepted.
 */
#include "shell/common_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QStringList CommonDialog::toQtFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes the parts two at a time, so a trailing description with no pattern is dropped:
    // "A|*.a|B" gives only "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) // on Linux many files have no extension
                p = QStringLiteral("*");
        }
        // Strips a trailing parenthesised list so patterns are not shown twice: "RTF Files
        // (*.rtf)" becomes "RTF Files" before " (*.rtf)" is appended.
        desc.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return out;
}

bool CommonDialog::ShowOpen(QWidget *parent) { return show(parent, false); }

bool CommonDialog::ShowSave(QWidget *parent) { return show(parent, true); }

bool CommonDialog::show(QWidget *parent, bool save)
{
    QFileDialog dlg(parent, DialogTitle);
    // Qt's own dialog everywhere: the same look and behaviour on every desktop.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = toQtFilters(Filter);
    dlg.setNameFilters(filters);
    // FilterIndex is one-based, and values outside 1..count leave Qt's default filter selected.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dlg.selectNameFilter(filters.at(FilterIndex - 1));
    // Start in the folder of the last name, else in the current folder.
    const QFileInfo fi(FileName);
    if (!FileName.isEmpty() && fi.dir().exists()) {
        dlg.setDirectory(fi.dir());
        dlg.selectFile(fi.fileName());
    } else {
        dlg.setDirectory(QDir::currentPath());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    FileName = dlg.selectedFiles().constFirst();
    // If the chosen filter is not in the list, indexOf gives -1 and 0 is stored.
    FilterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return true;
}
