/*
 * A non-native QFontDialog with a colour combo box added to it. The combo offers sixteen fixed
 * named colours, and each item carries its QColor as item data. When a colour outside the list is
 * set, it is appended as an extra item. The constructor places the colour row in the effects group
 * when it can find one, and otherwise in the dialog's own layout. colour() reads the current
 * item's data, and setColour selects a matching item or adds a new one.
 */
#include "document/font_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon swatch(const QColor &colour)
{
    QPixmap pm(24, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(Qt::darkGray));
    p.setBrush(colour);
    // The rectangle is shrunk by one pixel so that its outline fits inside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

} // namespace

const std::array<FontDialog::NamedColour, 16> &FontDialog::colours()
{
    static const std::array<NamedColour, 16> list = {{
        {"Black", 0x000000},
        {"Maroon", 0x800000},
        {"Green", 0x008000},
        {"Olive", 0x808000},
        {"Navy", 0x000080},
        {"Purple", 0x800080},
        {"Teal", 0x008080},
        {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},
        {"Red", 0xFF0000},
        {"Lime", 0x00FF00},
        {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},
        {"Fuchsia", 0xFF00FF},
        {"Aqua", 0x00FFFF},
        {"White", 0xFFFFFF},
    }};
    return list;
}

FontDialog::FontDialog(const QFont &font, const QColor &colour, QWidget *parent)
    : QFontDialog(font, parent), m_colours(new QComboBox(this))
{
    // The colour row is added to Qt's own widgets, which a native dialog would not have.
    setOption(QFontDialog::DontUseNativeDialog);
    setWindowTitle(QStringLiteral("Font"));
    m_colours->setObjectName(QStringLiteral("colourBox"));
    for (const NamedColour &c : colours())
        m_colours->addItem(swatch(QColor(c.rgb)), QString::fromLatin1(c.name), QColor(c.rgb));
    auto *label = new QLabel(QStringLiteral("&Color:"), this);
    label->setBuddy(m_colours);

    // Below strikeout and underline in the effects box; under the whole dialog where a Qt
    // version lays its dialog out differently.
    const auto *strikeout = findChild<QCheckBox *>();
    auto *effects = strikeout ? qobject_cast<QGroupBox *>(strikeout->parentWidget()) : nullptr;
    auto *effectsLayout = effects ? qobject_cast<QBoxLayout *>(effects->layout()) : nullptr;
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_colours, 1);
    if (effectsLayout) {
        label->setParent(effects);
        m_colours->setParent(effects);
        effectsLayout->addLayout(row);
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->addLayout(row);
    } else if (layout()) {
        auto *holder = new QWidget(this);
        holder->setLayout(row);
        layout()->addWidget(holder);
    }
    // Called after the sixteen items are in place, so a listed colour is selected rather than
    // appended.
    setColour(colour);
}

QColor FontDialog::colour() const
{
    return m_colours->currentData().value<QColor>();
}

void FontDialog::setColour(const QColor &colour)
{
    // Matches by QColor equality: Red, 0xFF0000, selects the tenth item, while 0x123456 is
    // appended as the seventeenth item under the name "#123456".
    int index = m_colours->findData(colour);
    if (index < 0) {
        // A colour from elsewhere is offered as it is, after the sixteen.
        m_colours->addItem(swatch(colour), colour.name(), colour);
        index = m_colours->count() - 1;
    }
    m_colours->setCurrentIndex(index);
}
