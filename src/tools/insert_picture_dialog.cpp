#include "tools/insert_picture_dialog.h"

#include "editor/rich_text_box.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace {
int px(int twips) { return twips / 15; }
} // namespace

InsertPictureDialog::InsertPictureDialog(RichTextBox *target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_target(target)
{
    setObjectName(QStringLiteral("InsertPicture"));
    setWindowTitle(QStringLiteral("Insert Picture"));
    setFixedSize(px(6015), px(4305));

    auto *location = new QGroupBox(QStringLiteral("Picture Location"), this);
    location->setGeometry(px(120), px(120), px(5775), px(615));
    m_location = new QLineEdit(location);
    m_location->setObjectName(QStringLiteral("Textloc"));
    m_location->setGeometry(px(120), px(240), px(4935), px(285));
    auto *browseButton = new QPushButton(QStringLiteral("..."), location);
    browseButton->setObjectName(QStringLiteral("cmdBrowse"));
    browseButton->setGeometry(px(5160), px(255), px(495), px(255));
    browseButton->setAutoDefault(false);

    auto *preview = new QGroupBox(QStringLiteral("Picture Preview"), this);
    preview->setGeometry(px(120), px(840), px(5775), px(2895));
    m_preview = new QLabel(preview);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    m_preview->setGeometry(px(120), px(240), px(5535), px(2535));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop); // own size, clipped at the box
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setFrameShadow(QFrame::Sunken);
    m_preview->setBackgroundRole(QPalette::Base);
    m_preview->setAutoFillBackground(true);

    auto *insert = new QPushButton(QStringLiteral("Insert Picture"), this);
    insert->setObjectName(QStringLiteral("cmdInsert"));
    insert->setGeometry(px(3120), px(3840), px(1335), px(375));
    insert->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(px(4560), px(3840), px(1335), px(375));
    cancel->setAutoDefault(false);

    connect(browseButton, &QPushButton::clicked, this, &InsertPictureDialog::browse);
    connect(insert, &QPushButton::clicked, this, &InsertPictureDialog::insertPicture);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void InsertPictureDialog::setTarget(RichTextBox *target) { m_target = target; }

QStringList InsertPictureDialog::fileFilters()
{
    return {QStringLiteral("Bitmaps (*.bmp *.dib)"), QStringLiteral("GIF Images (*.gif)"),
            QStringLiteral("JPEG Images (*.jpg)"), QStringLiteral("PNG Images (*.png)")};
}

bool InsertPictureDialog::loadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_picture = image;
    m_preview->setPixmap(QPixmap::fromImage(image));
    m_location->setText(path);
    return true;
}

void InsertPictureDialog::browse()
{
    QFileDialog dialog(this, QStringLiteral("Insert Picture"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fileFilters());
    if (!m_lastFile.isEmpty())
        dialog.selectFile(m_lastFile);
    // Cancelling keeps the picture shown; a file that is no picture changes nothing either.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    m_lastFile = path;
    loadPicture(path);
}

void InsertPictureDialog::insertPicture()
{
    if (m_picture.isNull())
        return; // nothing chosen: an empty picture would only wipe the clipboard
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(m_picture);
    if (m_target)
        m_target->paste();
    accept();
}
