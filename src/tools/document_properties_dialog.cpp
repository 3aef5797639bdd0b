/*
 * Builds the fixed-size Document Properties dialog and fills it once. The constructor places every
 * control at designed twip positions, then reads the file through filePropertiesOf and copies its
 * texts, attribute flags and shell icon into the labels and check boxes. The shown values are
 * those of the file at the moment the dialog is built.
 */
#include "tools/document_properties_dialog.h"

#include "platform/shell_info.h"
#include "tools/file_properties.h"
#include "tools/form_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

namespace {

// Creates a label owned by `parent` at a fixed geometry; the object name is set only when one is
// given, so caption labels stay unnamed and value labels are named.
QLabel *addLabel(QWidget *parent, const QString &text, const QRect &geometry, const QString &name = {})
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

DocumentPropertiesDialog::DocumentPropertiesDialog(const QString &fileName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Document Properties"));
    setObjectName(QStringLiteral("FileInfo"));
    // twipsSize converts the designed 4770 by 4290 twips to pixels, and the fixed size keeps the
    // hand-placed layout from being resized.
    setFixedSize(twipsSize(4770, 4290));
    // The layout was made for an 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    const QString unfilled = QStringLiteral("00/00/0000 00:00:00");

    auto *top = new QFrame(this);
    top->setFrameShape(QFrame::StyledPanel);
    top->setGeometry(twipsRect(120, 120, 4575, 855));
    auto *picture = addLabel(top, {}, twipsRect(120, 180, 615, 495), QStringLiteral("Picture1"));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addLabel(top, QStringLiteral("File Name:"), twipsRect(840, 150, 3600, 255));
    auto *name = addLabel(top, {}, twipsRect(840, 450, 3615, 255), QStringLiteral("lblName"));

    auto *general = new QGroupBox(QStringLiteral("General"), this);
    general->setGeometry(twipsRect(120, 1095, 4575, 1095));
    addLabel(general, QStringLiteral("Location:"), twipsRect(120, 330, 900, 255));
    auto *location = addLabel(general, {}, twipsRect(1080, 330, 3375, 255), QStringLiteral("lblLocation"));
    addLabel(general, QStringLiteral("Size:"), twipsRect(120, 690, 900, 255));
    auto *size = addLabel(general, {}, twipsRect(1080, 690, 3375, 255), QStringLiteral("lblSize"));

    auto *attributes = new QGroupBox(QStringLiteral("Attributes"), this);
    attributes->setGeometry(twipsRect(120, 2280, 1575, 1440));
    // Indexed by attribute number rather than by creation order; slot 0 stays null and the loop
    // fills slots 1 to 4.
    QCheckBox *boxes[5] = {};
    const struct
    {
        int index;
        const char *caption;
    } attributeBoxes[] = {{1, "Hidden"}, {3, "Read Only"}, {4, "Archive"}, {2, "System"}};
    int y = 300;
    for (const auto &a : attributeBoxes) {
        auto *box = new QCheckBox(QString::fromLatin1(a.caption), attributes);
        box->setObjectName(QStringLiteral("chkAttrib%1").arg(a.index));
        box->setGeometry(twipsRect(120, y, 1335, 255));
        // Disabled, because the boxes only display the attributes and nothing writes them back.
        box->setEnabled(false);
        boxes[a.index] = box;
        y += 270;
    }

    auto *dates = new QGroupBox(QStringLiteral("Dates"), this);
    dates->setGeometry(twipsRect(1800, 2280, 2895, 1455));
    QLabel *date[3];
    const char *dateCaptions[] = {"Created:", "Modified:", "Accessed:"};
    // Rows are 360 twips apart, at 330, 690 and 1050; date[0] to date[2] hold created, modified
    // and accessed in that order.
    for (int i = 0; i < 3; ++i) {
        addLabel(dates, QString::fromLatin1(dateCaptions[i]), twipsRect(120, 330 + i * 360, 900, 255));
        date[i] = addLabel(dates, unfilled, twipsRect(1020, 330 + i * 360, 1815, 255),
                           QStringLiteral("lblDate%1").arg(i));
    }

    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(twipsRect(3360, 3840, 1335, 375));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Shows a wait cursor while the file and its icon are read; the scope guard restores it
    // however the constructor leaves.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const FileProperties p = filePropertiesOf(fileName);
    name->setText(p.name);
    location->setText(p.location);
    // The tooltip repeats the full path, which a long location would otherwise cut off in the
    // label.
    location->setToolTip(p.location);
    size->setText(p.size);
    date[0]->setText(p.created);
    date[1]->setText(p.modified);
    date[2]->setText(p.accessed);
    // Each flag goes to the slot its box was given above, so slots 2 and 3 are System and Read
    // Only, following the table, not the screen order.
    boxes[1]->setChecked(p.hidden);
    boxes[2]->setChecked(p.system);
    boxes[3]->setChecked(p.readOnly);
    boxes[4]->setChecked(p.archive);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    picture->setPixmap(ShellInfo::fileIcon(fileName).pixmap(iconSize, iconSize));
}

void DocumentPropertiesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // No window is passed, so the dialog is centred on the primary screen each time it is shown.
    centreOnScreen(this);
}
