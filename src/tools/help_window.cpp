/*
 * Shows the help folder's HTML pages in a browser, with the contents list beside them. Each list
 * item keeps its page's file name in its user data, and a click loads that page. The browser's
 * sourceChanged signal selects the matching item again, so links, Back and Forward keep the list
 * in step too. showHelp keeps one window per program in a guarded static pointer and rebuilds it
 * only when the folder changes.
 */
#include "tools/help_window.h"

#include "platform/app_paths.h"
#include "tools/help_contents.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

namespace {
const QString IndexPage = QStringLiteral("index.html");
}

HelpWindow::HelpWindow(const QString &folder, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_folder(QDir(folder).absolutePath())
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quillora Help"));
    resize(860, 620);

    m_browser = new QTextBrowser;
    // The search path lets relative links and images inside the pages resolve in the help folder.
    m_browser->setSearchPaths({m_folder});
    m_browser->setOpenLinks(true);
    // Links are followed inside this browser; external ones are not passed on to the system.
    m_browser->setOpenExternalLinks(false);

    m_contents = new QListWidget;
    for (const HelpTopic &t : HelpContents::read(m_folder)) {
        auto *item = new QListWidgetItem(t.title, m_contents);
        item->setData(Qt::UserRole, t.page);
    }
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });

    auto *splitter = new QSplitter;
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    // The browser takes any extra width on resize; the list starts at 220 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 640});
    setCentralWidget(splitter);

    auto *bar = addToolBar(QStringLiteral("Help"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_contentsAction = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                      QStringLiteral("&Contents"), this, &HelpWindow::showContents);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"), m_browser,
                            &QTextBrowser::backward);
    m_back->setShortcut(QKeySequence::Back);
    m_forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"),
                               m_browser, &QTextBrowser::forward);
    m_forward->setShortcut(QKeySequence::Forward);
    // Both start disabled; the browser's availability signals enable them once there is history.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::syncContentsList);
}

QString HelpWindow::defaultFolder()
{
    return AppPaths::dataFolder() + QStringLiteral("help/");
}

HelpWindow *HelpWindow::showHelp(QWidget *parent, const QString &page, const QString &folder)
{
    // QPointer becomes null when the window deletes itself on close, so the next call builds a new
    // window.
    static QPointer<HelpWindow> window;
    // A missing index.html counts as missing help; the folder is shown with native separators.
    if (!QFileInfo(QDir(folder).filePath(IndexPage)).isFile()) {
        QMessageBox::warning(
            parent, QStringLiteral("Quillora"),
            QStringLiteral("The help pages were not found in %1.").arg(QDir::toNativeSeparators(folder)));
        return nullptr;
    }
    // Absolute paths are compared, so a different folder replaces the window. Deleting a null
    // QPointer does nothing.
    if (!window || window->m_folder != QDir(folder).absolutePath()) {
        delete window;
        window = new HelpWindow(folder, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showContents();
    }
    // In a new window the page loads after the contents, so Back leads back to the contents.
    if (!page.isEmpty())
        window->showPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindow::showPage(const QString &page)
{
    // Page names are relative to the folder; "files.html" becomes a file URL inside m_folder.
    m_browser->setSource(QUrl::fromLocalFile(QDir(m_folder).filePath(page)));
}

void HelpWindow::showContents()
{
    showPage(IndexPage);
}

QString HelpWindow::currentPage() const
{
    // Only the file name is returned, without the folder.
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}

void HelpWindow::syncContentsList(const QUrl &source)
{
    // source() still names the page before while this is announced.
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    for (int i = 0; i < m_contents->count(); ++i) {
        if (m_contents->item(i)->data(Qt::UserRole).toString() == page) {
            m_contents->setCurrentRow(i);
            return;
        }
    }
    // A page missing from the contents clears the selection instead of leaving the last item
    // highlighted.
    m_contents->setCurrentRow(-1);
}
