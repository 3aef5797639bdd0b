/*
 * Builds the on-screen keyboard as one fixed-geometry push button per layout entry, then maps
 * clicks and lookups back to layout entries by index. The constructor fills m_buttons in layout
 * order, so a KeyDef's position in keyboardLayout() is also the index of its button. key() and
 * keyForCode() search the layout and return the button at the same index. keyClicked() reads the
 * entry at the clicked index to choose which signal to emit.
 */
#include "keyboard/keyboard_panel.h"

#include "codepage/units.h"
#include "keyboard/key_layout.h"

#include <QFont>
#include <QPushButton>
#include <QRect>

#include <algorithm>

namespace {

// The key's rectangle inside the panel: layout places are relative to the window's inside.
QRect panelRect(const KeyDef &def)
{
    // Layout tops are measured from the window's inside top, and the panel sits TopPixels lower,
    // so that offset is subtracted: a key whose top converts to 209 pixels lands at y 0 in the
    // panel.
    return QRect(units::twipsToPixels(def.left), units::twipsToPixels(def.top) - KeyboardPanel::TopPixels,
                 units::twipsToPixels(def.width), units::twipsToPixels(def.height));
}

} // namespace

KeyboardPanel::KeyboardPanel(QWidget *parent) : QWidget(parent)
{
    const std::vector<KeyDef> &layout = keyboardLayout();
    m_buttons.reserve(layout.size());
    QRect bounds;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const KeyDef &def = layout[i];
        auto *button = new QPushButton(def.caption, this);
        button->setObjectName(def.name);
        QFont font(def.fontFamily);
        font.setPointSizeF(def.pointSize);
        font.setBold(def.bold);
        button->setFont(font);
        button->setGeometry(panelRect(def));
        // Capturing the layout index lets keyClicked look up the key's kind and character without
        // storing them on the button.
        connect(button, &QPushButton::clicked, this, [this, i] { keyClicked(i); });
        m_buttons.push_back(button);
        // Starting from a null QRect, the union grows to the smallest rectangle holding every key.
        // QRect's right() and bottom() are inclusive, which is why the fixed size adds one to
        // each.
        bounds |= button->geometry();
    }
    // Fixed, so neither a layout nor a resize of the window moves or scales the keys.
    setFixedSize(bounds.right() + 1, bounds.bottom() + 1);
}

QPushButton *KeyboardPanel::key(const QString &name) const
{
    const std::vector<KeyDef> &layout = keyboardLayout();
    auto it = std::ranges::find(layout, name, &KeyDef::name);
    // The iterator distance is the layout index, which is also the button index because the
    // constructor pushed the buttons in layout order.
    return it == layout.end() ? nullptr : m_buttons[it - layout.begin()];
}

QPushButton *KeyboardPanel::keyForCode(unsigned char code) const
{
    const std::vector<KeyDef> &layout = keyboardLayout();
    auto it = std::ranges::find_if(layout, [code](const KeyDef &def) {
        // Space and Delete carry code 0, so limiting the search to character keys keeps a lookup
        // of 0 from returning either of them.
        return def.kind == KeyDef::Kind::Character && def.code == code;
    });
    return it == layout.end() ? nullptr : m_buttons[it - layout.begin()];
}

void KeyboardPanel::keyClicked(std::size_t index)
{
    const KeyDef &def = keyboardLayout()[index];
    // Space is not Delete, so it goes through characterKeyClicked with the space that character()
    // gives.
    if (def.kind == KeyDef::Kind::Delete)
        emit deleteClicked();
    else
        emit characterKeyClicked(def.character());
}
