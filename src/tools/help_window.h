#pragma once

#include <QMainWindow>

class QAction;
class QListWidget;
class QTextBrowser;

// The program's help: the HTML pages of the help folder in a window of their own, with the
// table of contents beside them and Contents, Back and Forward.
class HelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HelpWindow(const QString &folder, QWidget *parent = nullptr);

    // The help folder beside the program: help/ in the data folder.
    static QString defaultFolder();

    // Shows the one help window of the program at `page` (the contents when empty), creating
    // it the first time. When the help pages are missing it says so and returns nullptr.
    static HelpWindow *showHelp(QWidget *parent, const QString &page = {},
                                const QString &folder = defaultFolder());

    void showPage(const QString &page);
    void showContents();
    // The page shown now, a file name in the help folder.
    QString currentPage() const;

    QTextBrowser *browser() const { return m_browser; }
    QListWidget *contentsList() const { return m_contents; }
    QAction *contentsAction() const { return m_contentsAction; }
    QAction *backAction() const { return m_back; }
    QAction *forwardAction() const { return m_forward; }

private:
    void syncContentsList(const QUrl &source);

    QString m_folder;
    QTextBrowser *m_browser;
    QListWidget *m_contents;
    QAction *m_contentsAction;
    QAction *m_back;
    QAction *m_forward;
};
