#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

class MDIForm1;
class Notepad;
class QAction;
class QActionGroup;
class QComboBox;
class QIcon;

// The buttons of the four cool-bar toolbars and the behaviour of the font boxes. Every button
// is a QAction named after its key; one handler per toolbar turns a click into a command on
// the active document or on the main window.
class Toolbars : public QObject
{
    Q_OBJECT
public:
    enum class Style { Push, Check, Group, Separator };

    struct ButtonDef {
        int toolbar;             // 1 Standard, 2 Font, 3 Tools, 4 Others
        const char *key;         // nullptr for a separator
        Style style;
        const char *toolTip;     // nullptr: the key
        const char *description; // nullptr: the tool tip
    };

    // Every button and separator, toolbar by toolbar, in the order they stand.
    static const std::vector<ButtonDef> &buttons();
    // The icon file of a button: <data folder>/icons/<key>.svg.
    static QString iconPath(const QString &key);

    explicit Toolbars(MDIForm1 &main);

    QAction *button(const QString &key) const { return m_buttons.value(key); }

    void Toolbar1_ButtonClick(QAction *button);
    void Toolbar2_ButtonClick(QAction *button);
    void Toolbar3_ButtonClick(QAction *button);
    void Toolbar4_ButtonClick(QAction *button);

    // The font boxes' commands: set the active document's selection from the box text and
    // give the focus back to the text. A text the control refuses changes nothing.
    void Combo1_Click();
    void Combo2_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addButton(const ButtonDef &def);
    // Bands 2 and 4 share a row with the band before them while both fit the window's width,
    // and move to a row of their own when they do not, as the bands of a cool bar do.
    void wrapBands();
    Notepad *activeDoc() const;

    MDIForm1 &m_main;
    QHash<QString, QAction *> m_buttons;
    QActionGroup *m_alignment = nullptr;
};
