// The main window's part in files and finding: files named on the command line, the recent
// files, and the one Find dialog that every document window's Edit menu opens.
#include "document/document.h"
#include "document/document_window.h"
#include "find/find_dialog.h"
#include "platform/recent_files.h"
#include "shell/main_window.h"
#include "shell/recent_files_menu.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>

void MainWindow::openFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        openDocument(QFileInfo(path).absoluteFilePath());
}

void MainWindow::openRecent(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QMessageBox::warning(
            this, QStringLiteral("Quillora"),
            QStringLiteral("\"%1\" no longer exists. It is removed from the recent files.").arg(path));
        m_recent->remove(path);
        return;
    }
    openDocument(path);
}

RichTextBox *MainWindow::currentTextBox() const
{
    // activeSubWindow() is null while another window of the program is active.
    QMdiSubWindow *sub = mdiArea()->currentSubWindow();
    auto *window = sub ? qobject_cast<DocumentWindow *>(sub->widget()) : nullptr;
    return window ? window->textBox() : nullptr;
}

QLineEdit *MainWindow::keyboardTarget()
{
    return m_find->keyboardTarget();
}

void MainWindow::connectFindAndRecent(DocumentWindow *window)
{
    auto on = [this, window](const char *name, auto fn) {
        connect(window->action(QString::fromLatin1(name)), &QAction::triggered, this, fn);
    };
    on("mnufind", [this] { m_find->showFind(); });
    on("mnureplace", [this] { m_find->showReplace(); });
    on("mnufindnext", [this] { m_find->findAgain(false); });
    on("mnufindprevious", [this] { m_find->findAgain(true); });

    connect(window, &DocumentWindow::saved, m_recent, &RecentFiles::add);
    new RecentFilesMenu(window->menu(QStringLiteral("&File")), window->action(QStringLiteral("mnuexit")),
                        *m_recent, [this](const QString &path) { openRecent(path); });
}
