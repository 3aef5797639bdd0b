#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

class DocumentWindow;
class MainWindow;
class QAction;
class QActionGroup;
class QComboBox;
class QIcon;

// The buttons of the four toolbars and the behaviour of the font boxes. Every button is a
// QAction named after its key, running a command of the main window or one on the active
// document window (nothing while no document is open).
class Toolbars : public QObject
{
    Q_OBJECT
public:
    enum class Style { Push, Check, Group, Separator };

    struct ButtonDef
    {
        int toolbar; // 1 Standard, 2 Font, 3 Tools, 4 Others
        const char *key; // nullptr for a separator
        Style style;
        const char *toolTip; // nullptr: the key
        const char *description; // nullptr: the tool tip
        void (*onMain)(MainWindow &main) = nullptr;
        // `checked` is what a check button shows after the click.
        void (*onDocument)(DocumentWindow &window, bool checked) = nullptr;
    };

    // Every button and separator, toolbar by toolbar, in the order they stand.
    static const std::vector<ButtonDef> &buttons();
    // The icon file of a button: <data folder>/icons/<key>.svg.
    static QString iconPath(const QString &key);

    explicit Toolbars(MainWindow &main);

    QAction *button(const QString &key) const { return m_buttons.value(key); }

    // The font boxes' commands: set the active document's selection from the box text and
    // give the focus back to the text. A text the control refuses changes nothing.
    void applyFontName();
    void applyFontSize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addButton(const ButtonDef &def);
    // Bands 2 and 4 share a row with the band before them while both fit the window's width,
    // and move to a row of their own when they do not, as the bands of a cool bar do.
    void wrapBands();

    MainWindow &m_main;
    QHash<QString, QAction *> m_buttons;
    QActionGroup *m_alignment = nullptr;
};
