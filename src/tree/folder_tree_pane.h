#pragma once

#include "platform/mounted_volumes.h"

#include <QWidget>

class QFileSystemModel;
class QFileIconProvider;
class QLabel;
class QListView;
class QTreeWidget;
class QTreeWidgetItem;

// The folder-tree pane: the mounted volumes and their folders above, read one level at a time
// as the user expands a node, and the files of the last clicked folder below. Double-clicking
// a file announces it with fileChosen(); the close mark hides the pane and announces closed().
class FolderTreePane : public QWidget
{
    Q_OBJECT
public:
    // The images of the nodes.
    enum class Image { RemovableDrive = 1, FixedDrive, OpticalDrive, Folder, OpenFolder };
    enum Role {
        PathRole = Qt::UserRole, // the node's folder, ending in "/"; none for a placeholder
        ImageRole, // Image
        VolumeRole, // true for a node of the top level
        OpenImageRole, // true when the node shows Image::OpenFolder while expanded
    };

    explicit FolderTreePane(QWidget *parent = nullptr);
    ~FolderTreePane() override;

    // Builds the top level, one node per volume with a placeholder under it. Run once at
    // start-up: later changes of the mounted volumes are not shown.
    void loadVolumes(const QList<MountedVolume> &volumes);

    // Shows the files of `folder` in the file list (node click). False, after telling the user,
    // when the folder cannot be listed.
    bool chooseFolder(const QString &folder);
    // The folder whose files the list shows; empty before the first choice.
    QString currentFolder() const { return m_folder; }

    // The node of `path` among the nodes read so far; nullptr when there is none.
    QTreeWidgetItem *itemForPath(const QString &path) const;
    static bool isPlaceholder(const QTreeWidgetItem *item);

    QTreeWidget *tree() const { return m_tree; }
    QListView *fileList() const { return m_files; }
    // The model of the file list; a new one for every folder chosen, nullptr before the first.
    QFileSystemModel *fileModel() const { return m_fileModel; }
    QLabel *closeMark() const { return m_close; }

    static QString messageTitle() { return QStringLiteral("Kestrin v1.3"); }

signals:
    void fileChosen(const QString &path);
    // The file list has read the files of `folder` (its model runs on a thread of its own).
    void filesListed(const QString &folder);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void expandItem(QTreeWidgetItem *item);
    void setImage(QTreeWidgetItem *item, Image image);
    void openFileAt(const QModelIndex &index);

    QTreeWidget *m_tree;
    QListView *m_files;
    QFileSystemModel *m_fileModel = nullptr;
    QFileIconProvider *m_iconProvider;
    QLabel *m_close;
    QString m_folder;
};
