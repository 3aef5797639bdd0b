#pragma once

#include <QChar>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <vector>

class QPushButton;

// The on-screen keyboard of a document window: one push button per key of keyboardLayout(),
// at fixed places. The document window puts the panel at (0, TopPixels); the keys keep their
// places whatever the window's size.
class KeyboardPanel : public QWidget
{
    Q_OBJECT

public:
    // The document's text control takes the window's top 209 pixels (its height); the panel
    // starts below.
    static constexpr int TopPixels = 209;

    explicit KeyboardPanel(QWidget *parent = nullptr);

    // The button of the key with this control name ("A", "a1", "Space", "Delete"), or null.
    QPushButton *key(const QString &name) const;
    // The character key typing this code page 1252 byte, or null.
    QPushButton *keyForCode(unsigned char code) const;

signals:
    // A character key or the space bar was clicked; `ch` is the character it types.
    void characterKeyClicked(QChar ch);
    void deleteClicked();

private:
    void keyClicked(std::size_t index);

    std::vector<QPushButton *> m_buttons; // parallel to keyboardLayout()
};
