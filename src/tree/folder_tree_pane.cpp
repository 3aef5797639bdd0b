/*
 * Builds the side pane of drives, folders and files: a header band with a close mark, a
 * QTreeWidget of volumes and folders, a band of labels, and a QListView of the chosen folder's
 * files. Tree items carry their path, volume flag and icon number in item data roles. Each
 * expandable item starts with one child that has no path, replaced by the subfolders on first
 * expansion. Clicking a folder makes a new QFileSystemModel, which emits filesListed once loaded;
 * double-clicking a file emits fileChosen, and the close mark hides the pane and emits closed.
 */
#include "tree/folder_tree_pane.h"

#include "codepage/units.h"
#include "tree/folder_reader.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Light grey text, drawn on the dark bands.
const QColor BandText(224, 224, 224);

// Every text of the pane is 8.25 pt.
QFont paneFont(const QString &family, bool bold)
{
    QFont font(family);
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

QLabel *bandLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, BandText);
    label->setPalette(p);
    return label;
}

// A grey band over a part of the pane.
QWidget *band(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Dark));
    w->setPalette(p);
    return w;
}

// The hourglass while the disk is read.
class WaitCursor
{
public:
    // Pushes the wait cursor on creation and pops it once, either in restore or in the destructor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        // The flag makes a second restore do nothing, such as the destructor after an early
        // restore, so the override is popped only once.
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

FolderTreePane::FolderTreePane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture3"));
    setFixedWidth(units::twipsToPixels(2280));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    setPalette(p);

    auto *header = band(this);
    header->setFixedHeight(units::twipsToPixels(300));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(units::twipsToPixels(135), 0, units::twipsToPixels(90), 0);
    const QString tahoma = QStringLiteral("Tahoma");
    auto *title = bandLabel(QStringLiteral("Drives"), paneFont(tahoma, true), header);
    title->setObjectName(QStringLiteral("lblTabInfo"));
    m_close = bandLabel(QStringLiteral("X"), paneFont(QStringLiteral("MS Sans Serif"), true), header);
    m_close->setObjectName(QStringLiteral("lblClose"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(QStringLiteral("Close"));
    // A QLabel has no click signal, so the pane filters its mouse events; eventFilter turns a left
    // release into closing.
    m_close->installEventFilter(this);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    headerLayout->addWidget(m_close);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvwFolders"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(16, 16));
    connect(m_tree, &QTreeWidget::itemExpanded, this, &FolderTreePane::expandItem);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        // Only folders marked with OpenImageRole switch icons; volumes keep their drive icon.
        if (item->data(0, OpenImageRole).toBool())
            setImage(item, Image::Folder);
    });
    // Placeholder items have no path and are ignored.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QString path = item->data(0, PathRole).toString();
        if (!path.isEmpty())
            chooseFolder(path);
    });

    auto *filesBand = band(this);
    filesBand->setFixedHeight(units::twipsToPixels(525));
    auto *filesLayout = new QVBoxLayout(filesBand);
    filesLayout->setContentsMargins(units::twipsToPixels(135), 2, 2, 2);
    filesLayout->setSpacing(0);
    auto *filesTitle = bandLabel(QStringLiteral("Files in Directory"), paneFont(tahoma, true), filesBand);
    filesTitle->setObjectName(QStringLiteral("Label1"));
    auto *filesHint = bandLabel(QStringLiteral("Double Click to Open"), paneFont(tahoma, false), filesBand);
    filesHint->setObjectName(QStringLiteral("Label2"));
    filesLayout->addWidget(filesTitle);
    filesLayout->addWidget(filesHint);

    // Owned by the pane and shared by each file model in turn, so it must outlive them all; the
    // destructor deletes it last.
    m_iconProvider = new QFileIconProvider;

    m_files = new QListView(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setFont(paneFont(tahoma, false));
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->setIconSize(QSize(16, 16));
    connect(m_files, &QListView::doubleClicked, this, &FolderTreePane::openFileAt);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_tree, 1);
    layout->addWidget(filesBand);
    layout->addWidget(m_files, 1);
}

FolderTreePane::~FolderTreePane()
{
    // The model asks its icon provider until it goes.
    delete m_fileModel;
    delete m_iconProvider;
}

void FolderTreePane::loadVolumes(const QList<MountedVolume> &volumes)
{
    // Clears the tree, deleting every item, before adding one top item per volume.
    m_tree->clear();
    for (const MountedVolume &v : volumes) {
        auto *item = new QTreeWidgetItem(m_tree, {FolderReader::volumeText(v)});
        item->setData(0, PathRole, v.rootPath);
        item->setData(0, VolumeRole, true);
        // Removable and optical volumes get their own drive icons; any other kind shows as a fixed
        // drive.
        setImage(item, v.kind == MountedVolume::Kind::Removable ? Image::RemovableDrive
                       : v.kind == MountedVolume::Kind::Optical ? Image::OpticalDrive
                                                                : Image::FixedDrive);
        new QTreeWidgetItem(item); // placeholder: read on the first expansion
    }
}

bool FolderTreePane::isPlaceholder(const QTreeWidgetItem *item)
{
    // A placeholder is any item with no path; a null item is not one.
    return item && item->data(0, PathRole).toString().isEmpty();
}

QTreeWidgetItem *FolderTreePane::itemForPath(const QString &path) const
{
    // Walks the whole tree depth first, so the cost grows with the number of items read so far.
    // The first item with the path wins.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, PathRole).toString() == path)
            return *it;
    }
    return nullptr;
}

void FolderTreePane::expandItem(QTreeWidgetItem *item)
{
    if (item->data(0, OpenImageRole).toBool())
        setImage(item, Image::OpenFolder);
    // An item with no children, or whose first child has a path, has been read already. This
    // includes one whose read failed, because its placeholder is gone.
    if (item->childCount() == 0 || !isPlaceholder(item->child(0)))
        return; // read before
    WaitCursor wait;
    // The placeholder goes first, so a volume that is not ready or a folder that cannot be read
    // leaves the item with no children, and later expansions do not try again.
    delete item->takeChild(0);
    const QString path = item->data(0, PathRole).toString();
    if (item->data(0, VolumeRole).toBool() && !FolderReader::volumeAvailable(path)) {
        // The cursor is restored before the modal box, so the hourglass does not stay over it.
        wait.restore();
        QMessageBox box(QMessageBox::Critical, messageTitle(), QStringLiteral("Device not avaible!"),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    QStringList names;
    if (!FolderReader::subfolders(path, &names))
        return; // the folder went away or cannot be read: it simply shows no subfolders
    for (const QString &name : names) {
        const QString childPath = FolderReader::childPath(path, name);
        auto *child = new QTreeWidgetItem(item, {name});
        child->setData(0, PathRole, childPath);
        setImage(child, Image::Folder);
        // One more read per subfolder. Only those with subfolders of their own get the placeholder
        // that shows the expand mark, and the flag that switches the open-folder icon.
        if (FolderReader::hasSubfolders(childPath)) {
            child->setData(0, OpenImageRole, true);
            new QTreeWidgetItem(child);
        }
    }
}

bool FolderTreePane::chooseFolder(const QString &folder)
{
    QString why;
    // On failure the shown folder and file list stay as they were.
    if (!FolderReader::canList(folder, &why)) {
        QMessageBox box(QMessageBox::Critical, messageTitle(),
                        QStringLiteral("Cannot read the folder %1\n%2").arg(folder, why), QMessageBox::Ok,
                        this);
        box.exec();
        return false;
    }
    m_folder = folder;
    // A fresh model for each folder: a model that has shown another folder keeps showing the
    // folders on the way to it, whatever its filter says.
    auto *model = new QFileSystemModel(this);
    model->setIconProvider(m_iconProvider);
    // Files only, hidden and system ones included, without . and ..; folders appear in the tree
    // instead.
    model->setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    model->setReadOnly(true);
    // Ignores signals from a model that has since been replaced, and from the loading of other
    // paths. QDir comparison is used rather than string comparison, so a trailing "/" does not
    // stop the match.
    connect(model, &QFileSystemModel::directoryLoaded, this, [this, model](const QString &path) {
        if (model == m_fileModel && QDir(path) == QDir(m_folder))
            emit filesListed(m_folder);
    });
    // The view moves to the new model before the old one is deleted, so it never holds a deleted
    // model.
    m_files->setModel(model);
    m_files->setRootIndex(model->setRootPath(folder));
    delete m_fileModel;
    m_fileModel = model;
    return true;
}

void FolderTreePane::setImage(QTreeWidgetItem *item, Image image)
{
    // Indexed by the image number less one, so the order here must follow the numbering of Image.
    static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DriveFDIcon, QStyle::SP_DriveHDIcon,
                                                     QStyle::SP_DriveCDIcon, QStyle::SP_DirClosedIcon,
                                                     QStyle::SP_DirOpenIcon};
    // The number is stored in ImageRole as well as shown as an icon.
    item->setData(0, ImageRole, int(image));
    item->setIcon(0, style()->standardIcon(pixmaps[int(image) - 1]));
}

void FolderTreePane::openFileAt(const QModelIndex &index)
{
    // The filter already leaves folders out; this check also keeps a folder from being emitted as
    // a file.
    if (!index.isValid() || m_fileModel->isDir(index))
        return;
    // Tree paths end in "/", and one is added when m_folder does not.
    QString folder = m_folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    emit fileChosen(folder + m_fileModel->fileName(index));
}

bool FolderTreePane::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the close mark closes the pane.
    if (watched == m_close && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        hide();
        emit closed();
        // Consumed, so the label does nothing more with the release.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
