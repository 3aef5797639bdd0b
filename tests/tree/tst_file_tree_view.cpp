// The folder-tree pane in a real main window: the volumes read at start-up, View > File Tree
// View and the close mark, and files opened by a double click.

#include "document/document.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "tree/folder_reader.h"
#include "tree/folder_tree_pane.h"

#include <QAction>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

using namespace testsupport;

class FileTreeViewTest : public QObject
{
    Q_OBJECT

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Shows `folder`'s files and double-clicks `name` among them.
    static void doubleClickFile(FolderTreePane *pane, const QString &folder, const QString &name)
    {
        QSignalSpy listed(pane, &FolderTreePane::filesListed);
        QVERIFY(pane->chooseFolder(folder));
        QVERIFY(listed.wait());
        const QModelIndex index = pane->fileModel()->index(folder + name);
        QVERIFY(index.isValid());
        QListView *list = pane->fileList();
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    void opensAsRtf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("rtf") << "/d/a.rtf" << true;
        QTest::newRow("capitals") << "/d/A.RTF" << true;
        QTest::newRow("mixed") << "/d/a.RtF" << true;
        QTest::newRow("no dot") << "/d/myrtf" << true;
        QTest::newRow("text") << "/d/a.txt" << false;
        QTest::newRow("rtf inside") << "/d/a.rtf.bak" << false;
    }
    void opensAsRtf()
    {
        QFETCH(QString, path);
        QFETCH(bool, rtf);
        QCOMPARE(FolderReader::opensAsRtf(path), rtf);
    }

    // The volumes are read once at start-up, the root first; the pane starts hidden.
    void volumesAtStartUp()
    {
        MainWindowFixture f;
        FolderTreePane *pane = f.main->folderPane();
        QVERIFY(!pane->isVisible());
        QTreeWidget *tree = pane->tree();
        QVERIFY(tree->topLevelItemCount() >= 1);
        QCOMPARE(tree->topLevelItem(0)->data(0, FolderTreePane::PathRole).toString(), QStringLiteral("/"));
        QVERIFY(FolderTreePane::isPlaceholder(tree->topLevelItem(0)->child(0)));
    }

    // The menu item shows and hides the pane; the close mark hides it and unticks the item of
    // the active window, so that the next use shows it again.
    void menuAndCloseMark()
    {
        MainWindowFixture f;
        FolderTreePane *pane = f.main->folderPane();
        QAction *item = f.active()->action(QStringLiteral("mnufiletree"));
        QVERIFY(item->isEnabled());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(pane->isVisible());
        item->trigger();
        QVERIFY(!pane->isVisible());

        item->trigger();
        QVERIFY(pane->isVisible());
        QTest::mouseClick(pane->closeMark(), Qt::LeftButton);
        QVERIFY(!pane->isVisible());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(pane->isVisible());
    }

    // A double click opens a new window captioned with the file's path while its tab keeps
    // "Untitled:" and its number; RTF by the name's ending, plain text otherwise.
    void doubleClickOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("RTF by name") << "Letter.RTF"
                                     << "bold" << true;
        QTest::newRow("RTF codes in a text file") << "codes.txt"
                                                  << "{\\rtf1 {\\b bold}}" << false;
    }
    void doubleClickOpens()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        MainWindowFixture f;
        const QString folder = f.dir.path() + QLatin1Char('/');
        writeFile(folder + name, "{\\rtf1 {\\b bold}}");
        f.active()->action(QStringLiteral("mnufiletree"))->trigger();
        doubleClickFile(f.main->folderPane(), folder, name);

        DocumentWindow *window = f.active();
        QCOMPARE(window->document()->number(), 2);
        QCOMPARE(window->document()->caption(), folder + name);
        QCOMPARE(window->subWindow()->windowTitle(), folder + name);
        QCOMPARE(f.main->tabBar()->tabText(f.main->tabIndexOf(2)), QStringLiteral("Untitled:2"));
        QCOMPARE(window->textBox()->toPlainText(), text);
        window->textBox()->select(0, 1);
        QCOMPARE(window->textBox()->selectionBold(), bold);
        // Freshly opened: closing asks nothing.
        QVERIFY(!window->document()->isModified());

        // Saving under a new name renames the tab, as for any document.
        window->document()->setFilePath(folder + QStringLiteral("renamed.rtf"));
        QCOMPARE(f.main->tabBar()->tabText(f.main->tabIndexOf(2)), folder + QStringLiteral("renamed.rtf"));
    }

    // Every double click opens a window of its own, even for a file open already.
    void sameFileTwice()
    {
        MainWindowFixture f;
        const QString folder = f.dir.path() + QLatin1Char('/');
        writeFile(folder + QStringLiteral("a.txt"), "one");
        FolderTreePane *pane = f.main->folderPane();
        emit pane->fileChosen(folder + QStringLiteral("a.txt"));
        emit pane->fileChosen(folder + QStringLiteral("a.txt"));
        QCOMPARE(f.main->windows().open().size(), 3);
        QCOMPARE(f.active()->document()->number(), 3);
    }

    void unreadableFileIsNamed()
    {
        MainWindowFixture f;
        const QString path = f.dir.path() + QStringLiteral("/gone.txt");
        ModalAnswer answer(QMessageBox::Ok);
        emit f.main->folderPane()->fileChosen(path);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
        QVERIFY2(answer.seen().text.contains(path), qPrintable(answer.seen().text));
        QCOMPARE(f.main->windows().open().size(), 1);
    }
};

QTEST_MAIN(FileTreeViewTest)
#include "tst_file_tree_view.moc"
