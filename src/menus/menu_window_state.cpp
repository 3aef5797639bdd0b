/*
 * Implements MenuWindowState's menu-head list and its lazily built fonts, plus the menufonts
 * helpers for point-to-pixel sizing and for falling back from a face that is not installed.
 * menuFont and separatorFont build their fonts on first request. setFontName and setFontSize
 * rebuild the menu font at once, so the window font, dpi and system menu font they read should
 * already be set.
 */
#include "menus/menu_window_state.h"

#include "menus/menu_help.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cmath>

namespace menufonts {

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Computed in double so a*b cannot overflow int. A c of 0 gives -1.
    return int(std::lround(double(a) * double(b) / double(c)));
}

int pixelSizeForPoints(int points, int dpi)
{
    // Example: 8 points at 96 dpi gives 8*96/72 = 10.67, rounded to 11 pixels.
    return mulDiv(points, dpi, 72);
}

QString installedFamilyOr(const QString &family, const QFont &fallback)
{
    return QFontDatabase::hasFamily(family) ? family : fallback.family();
}

} // namespace menufonts

void MenuWindowState::addMenuHead(QObject *menu)
{
    if (!menu)
        return;
    // A popup already in the list is not added twice.
    for (const QPointer<QObject> &head : std::as_const(m_heads))
        if (head == menu)
            return;
    // The new head fills the empty last slot and a fresh empty slot is appended, so the list
    // always ends with a null entry.
    m_heads.last() = menu;
    m_heads.append(QPointer<QObject>());
}

QObject *MenuWindowState::menuHead(int index) const
{
    return index >= 0 && index < m_heads.size() ? m_heads[index].data() : nullptr;
}

void MenuWindowState::setFontName(const QString &name)
{
    m_fontName = name;
    rebuildMenuFont();
}

void MenuWindowState::setFontSize(int points)
{
    m_fontSize = points;
    rebuildMenuFont();
}

void MenuWindowState::setWindowFont(const QFont &font, const QColor &textColour)
{
    m_windowFont = font;
    m_windowTextColour = textColour;
}

MenuHelpSource *MenuWindowState::helpSource() const
{
    return m_help;
}

void MenuWindowState::setHelpSource(MenuHelpSource *help)
{
    m_help = help;
}

QFont MenuWindowState::menuFont()
{
    if (!m_menuFontBuilt)
        rebuildMenuFont();
    return m_menuFont;
}

void MenuWindowState::rebuildMenuFont()
{
    m_menuFontBuilt = true;
    if (m_fontName.isEmpty()) {
        // No face given: the window's own font, size and weight, and its text colour.
        m_menuFont = m_windowFont;
        m_fontName = m_windowFont.family();
        if (!m_foreColor.isValid())
            m_foreColor = m_windowTextColour;
        return;
    }
    const QFont fallback = m_systemMenuFont.family().isEmpty() ? QGuiApplication::font() : m_systemMenuFont;
    QFont font(menufonts::installedFamilyOr(m_fontName, fallback));
    // Clamped to at least one pixel, since a pixel size must be positive.
    font.setPixelSize(std::max(1, menufonts::pixelSizeForPoints(m_fontSize, m_dpi)));
    font.setWeight(QFont::Normal);
    m_menuFont = font;
}

QFont MenuWindowState::separatorFont()
{
    if (m_separatorFontBuilt)
        return m_separatorFont;
    m_separatorFontBuilt = true;
    // A small face whose lines are 11 pixels high.
    const QFont fallback = m_systemMenuFont.family().isEmpty() ? QGuiApplication::font() : m_systemMenuFont;
    QFont font(menufonts::installedFamilyOr(QStringLiteral("Small Fonts"), fallback));
    font.setWeight(QFont::Normal);
    // Tries 11 down to 6 pixels and keeps the first size whose line height fits in 11. If none
    // fits, the font stays at 6 pixels.
    for (int px = 11; px > 5; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() <= 11)
            break;
    }
    m_separatorFont = font;
    return m_separatorFont;
}
