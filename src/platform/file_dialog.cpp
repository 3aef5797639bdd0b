#include "platform/file_dialog.h"

#include "platform/file_icons.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QStringList FileDialog::toQtFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) // on Linux many files have no extension
                p = QStringLiteral("*");
        }
        desc.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return out;
}

bool FileDialog::filterHasExtension(const QString &qtFilter, const QString &extension)
{
    const qsizetype open = qtFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = qtFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open || extension.isEmpty())
        return false;
    const QStringList patterns =
        qtFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return patterns.contains(QStringLiteral("*.") + extension, Qt::CaseInsensitive);
}

bool FileDialog::showOpen(QWidget *parent)
{
    return show(parent, false);
}

bool FileDialog::showSave(QWidget *parent)
{
    return show(parent, true);
}

bool FileDialog::show(QWidget *parent, bool save)
{
    // Nothing in the folder shown is opened: types and icons come from names, and what is not a
    // file or a folder (pipes, sockets, devices) is not listed, since reading one can block.
    NameOnlyIconProvider icons; // outlives the dialog, whose folder reader uses it
    QFileDialog dlg(parent, title);
    // Qt's own dialog everywhere: the same look and behaviour on every desktop.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setIconProvider(&icons);
    dlg.setFilter((dlg.filter() | QDir::AllDirs | QDir::Files) & ~QDir::System);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = toQtFilters(filter);
    dlg.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dlg.selectNameFilter(filters.at(filterIndex - 1));
    if (save && !defaultExtension.isEmpty()) {
        // Added before the dialog checks for a file to overwrite, so that check sees the real name.
        auto suffixFor = [this, &dlg](const QString &chosen) {
            dlg.setDefaultSuffix(filterHasExtension(chosen, defaultExtension) ? defaultExtension : QString());
        };
        suffixFor(dlg.selectedNameFilter());
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, suffixFor);
    }
    // Start in the folder of the last name, else in the current folder.
    const QFileInfo fi(fileName);
    if (!fileName.isEmpty() && fi.dir().exists()) {
        dlg.setDirectory(fi.dir());
        dlg.selectFile(fi.fileName());
    } else {
        dlg.setDirectory(QDir::currentPath());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    fileName = dlg.selectedFiles().constFirst();
    filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    return true;
}
