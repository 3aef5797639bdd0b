#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>

class MenuHelpSource;
class MenuImageList;

// How the menus of one served window look, and what its menus are doing: the fonts, colours
// and switches of the drawing, the popups converted since install (the menu heads), the
// hot-tracking state of its menu bar and the menu-bar watch.
class MenuWindowState
{
public:
    // Hot-tracking states besides a title's position.
    static constexpr int NoHotTitle = -1;
    static constexpr int PopupOpen = -2;
    // Menu-bar watch: never armed, not armed, armed.
    enum class BarWatch { Unset, Idle, Armed };

    explicit MenuWindowState(QObject *window = nullptr) : m_window(window) { }

    QObject *window() const { return m_window; }

    // Menu heads: a list of converted popups whose last slot is always empty (null).
    int menuHeadCount() const { return int(m_heads.size()) - 1; }
    void addMenuHead(QObject *menu);
    QObject *menuHead(int index) const;

    // The font of item texts: FontName at FontSize points, or, without a name, the window's
    // font (whose face then becomes the name). A face that is not installed gives way to the
    // system menu font at the same size.
    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int points);
    QFont menuFont();
    // The small font of separator titles.
    QFont separatorFont();
    // Inputs of the font rules: the screen's vertical dots per inch, the window's font and
    // text colour, the system menu font.
    void setLogicalDpi(int dpi) { m_dpi = dpi; }
    int logicalDpi() const { return m_dpi; }
    void setWindowFont(const QFont &font, const QColor &textColour);
    void setSystemMenuFont(const QFont &font) { m_systemMenuFont = font; }

    // Invalid colours mean the system's (menu text, highlight).
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &c) { m_foreColor = c; }
    QColor selectColor() const { return m_selectColor; }
    void setSelectColor(const QColor &c) { m_selectColor = c; }
    bool colorEmbossed() const { return m_colorEmbossed; }
    void setColorEmbossed(bool on) { m_colorEmbossed = on; }
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool on) { m_rightToLeft = on; }
    bool fullSelect() const { return m_fullSelect; }
    void setFullSelect(bool on) { m_fullSelect = on; }
    bool complexChecks() const { return m_complexChecks; }
    void setComplexChecks(bool on) { m_complexChecks = on; }

    const MenuImageList *images() const { return m_images; }
    void setImages(const MenuImageList *images) { m_images = images; }
    MenuHelpSource *helpSource() const;
    void setHelpSource(MenuHelpSource *help);

    // The menu-bar title that carries the raised edge, NoHotTitle, or PopupOpen.
    int hotTitle() const { return m_hotTitle; }
    void setHotTitle(int index) { m_hotTitle = qint16(index); }

    BarWatch barWatch() const { return m_barWatch; }
    void setBarWatch(BarWatch w) { m_barWatch = w; }

private:
    void rebuildMenuFont();

    QPointer<QObject> m_window;
    QList<QPointer<QObject>> m_heads{QPointer<QObject>()};
    QString m_fontName;
    int m_fontSize = 8;
    QFont m_menuFont;
    bool m_menuFontBuilt = false;
    QFont m_separatorFont;
    bool m_separatorFontBuilt = false;
    int m_dpi = 96;
    QFont m_windowFont;
    QColor m_windowTextColour;
    QFont m_systemMenuFont;
    QColor m_foreColor;
    QColor m_selectColor;
    bool m_colorEmbossed = true;
    bool m_rightToLeft = false;
    bool m_fullSelect = true;
    bool m_complexChecks = true;
    const MenuImageList *m_images = nullptr;
    QPointer<MenuHelpSource> m_help;
    qint16 m_hotTitle = NoHotTitle;
    BarWatch m_barWatch = BarWatch::Unset;
};

namespace menufonts {
// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c);
// The pixel size of a font of `points` on a screen of `dpi` dots per inch.
int pixelSizeForPoints(int points, int dpi);
// `family` when it is installed, else the family of `fallback`.
QString installedFamilyOr(const QString &family, const QFont &fallback);
} // namespace menufonts
