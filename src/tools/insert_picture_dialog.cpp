/*
 * Implements the Insert Picture dialog. browse lets the user choose a file. loadPicture decodes it
 * and, on success, replaces the held image, the preview and the location text together.
 * insertPicture puts the held image on the clipboard, pastes it into the target and accepts. The
 * target is held through a QPointer, so a deleted text control means the paste is skipped while
 * the dialog still closes.
 */
#include "tools/insert_picture_dialog.h"

#include "editor/rich_text_box.h"
#include "tools/form_layout.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

InsertPictureDialog::InsertPictureDialog(RichTextBox *target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_target(target)
{
    setObjectName(QStringLiteral("InsertPicture"));
    setWindowTitle(QStringLiteral("Insert Picture"));
    setFixedSize(twipsSize(6015, 4305));

    auto *location = new QGroupBox(QStringLiteral("Picture Location"), this);
    location->setGeometry(twipsRect(120, 120, 5775, 615));
    m_location = new QLineEdit(location);
    m_location->setObjectName(QStringLiteral("Textloc"));
    m_location->setGeometry(twipsRect(120, 240, 4935, 285));
    auto *browseButton = new QPushButton(QStringLiteral("..."), location);
    browseButton->setObjectName(QStringLiteral("cmdBrowse"));
    browseButton->setGeometry(twipsRect(5160, 255, 495, 255));
    // Auto-default is turned off on all three buttons, so none of them becomes the default just by
    // taking focus.
    browseButton->setAutoDefault(false);

    auto *preview = new QGroupBox(QStringLiteral("Picture Preview"), this);
    preview->setGeometry(twipsRect(120, 840, 5775, 2895));
    m_preview = new QLabel(preview);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    m_preview->setGeometry(twipsRect(120, 240, 5535, 2535));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop); // own size, clipped at the box
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setFrameShadow(QFrame::Sunken);
    m_preview->setBackgroundRole(QPalette::Base);
    m_preview->setAutoFillBackground(true);

    auto *insert = new QPushButton(QStringLiteral("Insert Picture"), this);
    insert->setObjectName(QStringLiteral("cmdInsert"));
    insert->setGeometry(twipsRect(3120, 3840, 1335, 375));
    insert->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(twipsRect(4560, 3840, 1335, 375));
    cancel->setAutoDefault(false);

    connect(browseButton, &QPushButton::clicked, this, &InsertPictureDialog::browse);
    connect(insert, &QPushButton::clicked, this, &InsertPictureDialog::insertPicture);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Centred once, at construction, on the parent's screen when there is a parent and on the
    // primary screen otherwise.
    centreOnScreen(this, parent);
}

void InsertPictureDialog::setTarget(RichTextBox *target)
{
    m_target = target;
}

QStringList InsertPictureDialog::fileFilters()
{
    return {QStringLiteral("Bitmaps (*.bmp *.dib)"), QStringLiteral("GIF Images (*.gif)"),
            QStringLiteral("JPEG Images (*.jpg)"), QStringLiteral("PNG Images (*.png)")};
}

bool InsertPictureDialog::loadPicture(const QString &path)
{
    QImageReader reader(path);
    // Auto transform applies the file's orientation data, such as a photo's rotation, before the
    // image is kept and shown.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A failed read returns before any member changes, so the earlier picture, preview and
    // location all stay.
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
    // Remembered even when the file then fails to load, so the next browse starts there.
    m_lastFile = path;
    loadPicture(path);
}

void InsertPictureDialog::insertPicture()
{
    if (m_picture.isNull())
        return; // nothing chosen: an empty picture would only wipe the clipboard
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Cleared first so that no older clipboard format remains beside the new image.
    clipboard->clear();
    clipboard->setImage(m_picture);
    if (m_target)
        m_target->paste();
    // Accepts even when there was no target to paste into.
    accept();
}
