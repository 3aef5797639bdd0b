/*
 * Builds a grid of 48 swatch frames on a grey panel and applies the clicked colour to the target
 * text box's selection before closing. Clicks reach the dialog through its event filter on each
 * swatch, which finds the swatch's index by its position in m_swatches. chooseSwatch then reads
 * the colour back from that swatch's own palette. Other Color hides the palette, runs Qt's
 * non-native colour dialog from the remembered colour and, if it is accepted, stores, signals and
 * applies the new colour.
 */
#include "tools/colour_palette_dialog.h"

#include "editor/rich_text_box.h"
#include "tools/colour_palette.h"
#include "tools/form_layout.h"

#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>

ColourPaletteDialog::ColourPaletteDialog(RichTextBox *target, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_target(target)
{
    setObjectName(QStringLiteral("ColorChoose"));
    setWindowTitle(QStringLiteral("Choose Color"));
    resize(twipsSize(2205, 2340));

    auto *frame = new QFrame(this);
    frame->setGeometry(twipsRect(0, 0, 2175, 1815));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette grey = frame->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    frame->setPalette(grey);

    // Swatch 0 follows the colour scheme: the background text windows are painted with.
    const QColor windowBackground = palette().color(QPalette::Base);
    for (int i = 0; i < colourpalette::Count; ++i) {
        auto *swatch = new QFrame(frame);
        swatch->setObjectName(QStringLiteral("Picture1"));
        swatch->setProperty("index", i);
        const QPoint at = colourpalette::position(i);
        swatch->setGeometry(twipsRect(at.x(), at.y(), colourpalette::SwatchSize, colourpalette::SwatchSize));
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        // The Window role of each swatch's palette holds its colour; chooseSwatch reads that same
        // role back.
        p.setColor(QPalette::Window, colourpalette::colour(i, windowBackground));
        swatch->setPalette(p);
        swatch->installEventFilter(this);
        m_swatches.append(swatch);
    }

    auto *other = new QPushButton(QStringLiteral("&Other Color"), this);
    other->setObjectName(QStringLiteral("cmdOther"));
    other->setGeometry(twipsRect(0, 1920, 2175, 375));
    other->setAutoDefault(false);
    connect(other, &QPushButton::clicked, this, &ColourPaletteDialog::chooseOtherColour);
}

void ColourPaletteDialog::setTarget(RichTextBox *target)
{
    m_target = target;
}

bool ColourPaletteDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // If watched is not a QFrame, or is a frame outside the list, indexOf gives −1 and the
        // event passes on to the base filter.
        const qsizetype index = m_swatches.indexOf(qobject_cast<QFrame *>(watched));
        if (index >= 0) {
            chooseSwatch(int(index));
            // Returning true consumes the release so the swatch sees nothing further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ColourPaletteDialog::chooseSwatch(int index)
{
    // value() gives null for an out-of-range index, so a bad index does nothing.
    const QFrame *swatch = m_swatches.value(index);
    if (!swatch)
        return;
    applyAndClose(swatch->palette().color(QPalette::Window));
}

void ColourPaletteDialog::applyAndClose(const QColor &colour)
{
    // m_target is a QPointer, so a text box that has been deleted reads as null and is skipped
    // here and below.
    if (m_target)
        m_target->setSelectionColor(colour);
    accept();
    if (m_target) {
        // After the dialog closes, focus goes back to the document's window so typing continues in
        // the text box.
        m_target->window()->activateWindow();
        m_target->setFocus();
    }
}

void ColourPaletteDialog::chooseOtherColour()
{
    hide();
    QColorDialog dialog(m_remembered, parentWidget());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("Choose Color"));
    if (dialog.exec() != QDialog::Accepted) {
        // Reject runs because the palette is only hidden at this point.
        reject(); // a cancelled choice changes nothing
        return;
    }
    m_remembered = dialog.selectedColor();
    emit otherColourChosen(m_remembered);
    applyAndClose(m_remembered);
}
