/*
 * Tests the folder tree pane on its own, with no main window. Each test gets a fresh temporary
 * folder tree holding visible, hidden and mixed-case folders and files, and a new pane loaded with
 * three volumes: that folder as a fixed disk, plus a removable and an optical root that are never
 * created. Tests expand nodes through the tree widget, choose folders and wait for filesListed
 * before reading the QFileSystemModel under the list's root index, and answer modal message boxes
 * with ModalAnswer.
 */
#include "support/modal_answer.h"
#include "tree/folder_reader.h"
#include "tree/folder_tree_pane.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using Image = FolderTreePane::Image;

// A pane over a small folder tree in a temporary folder, standing in for a fixed disk, next
// to a removable and an optical volume that have no medium.
class FolderTreeTest : public QObject
{
    Q_OBJECT

private:
    // Both are recreated by init for each test; cleanup resets the pane before the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FolderTreePane> m_pane;
    QString m_root; // ends in "/"

    // Creates an empty file; a failed open fails the test, named by the relative path, though
    // QVERIFY only returns from this helper.
    void touch(const QString &relative)
    {
        QFile f(m_root + relative);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(relative));
    }
    // Folder paths are passed with a trailing "/", as in "alpha/", the same form the pane reports
    // for its current folder.
    QTreeWidgetItem *item(const QString &relative) const { return m_pane->itemForPath(m_root + relative); }
    static QStringList childTexts(QTreeWidgetItem *item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    // The image is stored in the item as an int under ImageRole and cast back here for comparison.
    static Image image(QTreeWidgetItem *item)
    {
        return Image(item->data(0, FolderTreePane::ImageRole).toInt());
    }
    void expand(QTreeWidgetItem *item) { m_pane->tree()->expandItem(item); }
    // Reads only the rows under the list's root index and sorts them, so the comparison does not
    // depend on the order the model loads them in.
    QStringList listedFiles() const
    {
        QFileSystemModel *model = m_pane->fileModel();
        const QModelIndex root = m_pane->fileList()->rootIndex();
        QStringList names;
        for (int i = 0; i < model->rowCount(root); ++i)
            names << model->fileName(model->index(i, 0, root));
        names.sort();
        return names;
    }
    // Chooses a folder and waits until the file list has read it.
    bool chooseAndWait(const QString &folder)
    {
        // The spy is attached before chooseFolder; false means either the pane refused the folder
        // or no filesListed arrived within the spy's default wait.
        QSignalSpy loaded(m_pane.get(), &FolderTreePane::filesListed);
        if (!m_pane->chooseFolder(folder))
            return false;
        return loaded.wait();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->path() + QLatin1Char('/');
        // Beta holds only a hidden subfolder and .hidden is itself hidden; the tests below rely on
        // both to show that hidden folders are skipped.
        for (const char *d : {"alpha/inner", "Beta/.cache", ".hidden/sub", "gamma"})
            QVERIFY(QDir().mkpath(m_root + QLatin1String(d)));
        touch(QStringLiteral("top.txt"));
        touch(QStringLiteral("gamma/Doc.RTF"));
        touch(QStringLiteral("gamma/notes.txt"));
        touch(QStringLiteral("gamma/.secret"));

        m_pane = std::make_unique<FolderTreePane>();
        // The tests click rows by their visual rectangles, so those rows have to lie inside the
        // viewport.
        m_pane->resize(m_pane->width(), 600);
        // The removable volume carries the label "STICK" and the others none; neither of their
        // roots exists on disk.
        m_pane->loadVolumes(
            {{m_root, QString(), MountedVolume::Kind::Fixed},
             {m_root + QStringLiteral("no-medium/"), QStringLiteral("STICK"), MountedVolume::Kind::Removable},
             {m_root + QStringLiteral("no-disc/"), QString(), MountedVolume::Kind::Optical}});
        m_pane->show();
        // Mouse events sent before the window is exposed would not reach the viewports.
        QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
    }
    void cleanup()
    {
        // The pane goes first, so it is gone before the folders it lists are deleted.
        m_pane.reset();
        m_dir.reset();
    }

    // One node per volume, in order, each with its image and an expand button.
    void volumeLevel()
    {
        QTreeWidget *tree = m_pane->tree();
        QCOMPARE(tree->topLevelItemCount(), 3);
        const Image images[] = {Image::FixedDrive, Image::RemovableDrive, Image::OpticalDrive};
        for (int i = 0; i < 3; ++i) {
            QTreeWidgetItem *v = tree->topLevelItem(i);
            QCOMPARE(image(v), images[i]);
            QCOMPARE(v->childCount(), 1);
            // Before any read, each volume holds a single placeholder child so that it shows an
            // expand button.
            QVERIFY(FolderTreePane::isPlaceholder(v->child(0)));
        }
        QCOMPARE(tree->topLevelItem(0)->text(0), m_root);
        // A label is appended in brackets after the root path; an empty label leaves just the
        // path.
        QCOMPARE(tree->topLevelItem(1)->text(0), m_root + QStringLiteral("no-medium/ [STICK]"));
    }

    // The first expansion lists the subfolders (not hidden ones, by name whatever the case);
    // only folders with subfolders get an expand button and the open image: Beta holds only a
    // hidden one.
    void expandReadsOneLevel()
    {
        QTreeWidgetItem *volume = m_pane->tree()->topLevelItem(0);
        expand(volume);
        // "Beta" sorts between "alpha" and "gamma", so the order ignores case; ".hidden" is left
        // out.
        QCOMPARE(childTexts(volume), (QStringList{"alpha", "Beta", "gamma"}));
        QTreeWidgetItem *alpha = item(QStringLiteral("alpha/"));
        QTreeWidgetItem *beta = item(QStringLiteral("Beta/"));
        QVERIFY(alpha && beta);
        QCOMPARE(alpha->childCount(), 1);
        QVERIFY(FolderTreePane::isPlaceholder(alpha->child(0)));
        // No placeholder for Beta, since its only subfolder, .cache, is hidden.
        QCOMPARE(beta->childCount(), 0);
        QCOMPARE(image(alpha), Image::Folder);

        expand(alpha);
        QCOMPARE(childTexts(alpha), QStringList{"inner"});
        QVERIFY(item(QStringLiteral("alpha/inner/")));
        QCOMPARE(image(alpha), Image::OpenFolder);
        m_pane->tree()->collapseItem(alpha);
        QCOMPARE(image(alpha), Image::Folder);
        expand(beta);
        // A folder with no children keeps the closed image even when expanded.
        QCOMPARE(image(beta), Image::Folder);
    }

    // A folder is read once: after collapsing, a new subfolder on disk does not appear.
    void expandTwiceReadsOnce()
    {
        QTreeWidgetItem *volume = m_pane->tree()->topLevelItem(0);
        expand(volume);
        m_pane->tree()->collapseItem(volume);
        // delta is created after the first read, so its absence shows the cached children are
        // reused.
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("delta")));
        expand(volume);
        QCOMPARE(childTexts(volume), (QStringList{"alpha", "Beta", "gamma"}));
    }

    void unavailableVolume_data()
    {
        QTest::addColumn<int>("node");
        QTest::newRow("removable") << 1;
        QTest::newRow("optical") << 2;
    }
    void unavailableVolume()
    {
        QFETCH(int, node);
        QTreeWidgetItem *volume = m_pane->tree()->topLevelItem(node);
        {
            testsupport::ModalAnswer answer(QMessageBox::Ok);
            expand(volume);
            QVERIFY(answer.answered());
            QCOMPARE(answer.seen().text, QStringLiteral("Device not avaible!"));
            QCOMPARE(answer.seen().title, QStringLiteral("Kestrin v1.3"));
            QCOMPARE(answer.seen().icon, QMessageBox::Critical);
        }
        // After a failed read the volume loses its placeholder and holds nothing.
        QCOMPARE(volume->childCount(), 0);
        // The busy cursor must be restored even when reading fails.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Nothing is read again, nothing is said again.
        m_pane->tree()->collapseItem(volume);
        // A message box would be answered before expand() returns.
        testsupport::ModalAnswer again(QMessageBox::Ok, 200);
        expand(volume);
        QVERIFY(!again.answered());
    }

    // A folder that went away before its first expansion just shows no subfolders.
    void vanishedFolderExpandsSilently()
    {
        expand(m_pane->tree()->topLevelItem(0));
        QTreeWidgetItem *alpha = item(QStringLiteral("alpha/"));
        // alpha still holds its placeholder from the parent's read, but is removed before its own
        // first expansion.
        QVERIFY(QDir(m_root + QStringLiteral("alpha")).removeRecursively());
        testsupport::ModalAnswer answer(QMessageBox::Ok, 200);
        expand(alpha);
        QVERIFY(!answer.answered());
        QCOMPARE(alpha->childCount(), 0);
    }

    // Clicking a folder lists its files, hidden ones included, and no folders.
    void clickListsFiles()
    {
        expand(m_pane->tree()->topLevelItem(0));
        QTreeWidgetItem *gamma = item(QStringLiteral("gamma/"));
        QTreeWidget *tree = m_pane->tree();
        QSignalSpy loaded(m_pane.get(), &FolderTreePane::filesListed);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(gamma).center());
        // The current folder changes at once on the click, while the file list arrives later
        // through filesListed.
        QCOMPARE(m_pane->currentFolder(), m_root + QStringLiteral("gamma/"));
        QVERIFY(loaded.wait());
        // ".secret" is listed although hidden, and no folder names appear.
        QCOMPARE(listedFiles(), (QStringList{".secret", "Doc.RTF", "notes.txt"}));

        QVERIFY(chooseAndWait(m_root));
        // The root holds four folders, yet only its one file is listed.
        QCOMPARE(listedFiles(), QStringList{"top.txt"});
    }

    void unreadableFolderIsNamed()
    {
        expand(m_pane->tree()->topLevelItem(0));
        // gamma is chosen first so the failed choice can be seen to leave the current folder
        // unchanged.
        QVERIFY(chooseAndWait(m_root + QStringLiteral("gamma/")));
        QVERIFY(QDir(m_root + QStringLiteral("Beta")).removeRecursively());
        testsupport::ModalAnswer answer(QMessageBox::Ok);
        // Beta's node still exists in the tree, but its folder is gone, so chooseFolder returns
        // false and names the path in a critical message.
        QVERIFY(!m_pane->chooseFolder(m_root + QStringLiteral("Beta/")));
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().title, QStringLiteral("Kestrin v1.3"));
        QCOMPARE(answer.seen().icon, QMessageBox::Critical);
        QVERIFY2(answer.seen().text.contains(m_root + QStringLiteral("Beta/")),
                 qPrintable(answer.seen().text));
        QCOMPARE(m_pane->currentFolder(), m_root + QStringLiteral("gamma/"));
    }

    void doubleClickAnnouncesTheFile()
    {
        QVERIFY(chooseAndWait(m_root + QStringLiteral("gamma/")));
        QListView *list = m_pane->fileList();
        QFileSystemModel *model = m_pane->fileModel();
        const QModelIndex doc = model->index(m_root + QStringLiteral("gamma/Doc.RTF"));
        QVERIFY(doc.isValid());
        QSignalSpy chosen(m_pane.get(), &FolderTreePane::fileChosen);
        const QPoint at = list->visualRect(doc).center();
        // A double click as the window system delivers it: a click, then the second press
        // arriving as a double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The click, then the double click, must together yield exactly one fileChosen carrying
        // the full path.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), m_root + QStringLiteral("gamma/Doc.RTF"));
    }

    void closeMarkHidesThePane()
    {
        QSignalSpy closed(m_pane.get(), &FolderTreePane::closed);
        QTest::mouseClick(m_pane->closeMark(), Qt::LeftButton);
        QVERIFY(!m_pane->isVisible());
        // Clicking the close mark both hides the pane and emits closed, once.
        QCOMPARE(closed.count(), 1);
    }

    void labels()
    {
        QStringList texts;
        // Labels are found by object name; a missing one would give a null pointer here.
        for (const char *name : {"lblTabInfo", "lblClose", "Label1", "Label2"})
            texts << m_pane->findChild<QLabel *>(QLatin1String(name))->text();
        QCOMPARE(texts, (QStringList{"Drives", "X", "Files in Directory", "Double Click to Open"}));
    }

    void fonts()
    {
        struct Case
        {
            const char *name;
            const char *family;
            bool bold;
        };
        const Case cases[] = {
            {"lblTabInfo", "Tahoma", true}, {"lblClose", "MS Sans Serif", true}, {"Label1", "Tahoma", true},
            {"Label2", "Tahoma", false},    {"File1", "Tahoma", false},
        };
        for (const Case &c : cases) {
            auto *w = m_pane->findChild<QWidget *>(QLatin1String(c.name));
            QVERIFY2(w, c.name);
            QCOMPARE(w->font().family(), QLatin1String(c.family));
            // Every checked widget uses 8.25 points; only the family and boldness differ from case
            // to case.
            QCOMPARE(w->font().pointSizeF(), 8.25);
            QCOMPARE(w->font().bold(), c.bold);
        }
    }
};

QTEST_MAIN(FolderTreeTest)
#include "tst_folder_tree.moc"
