#pragma once

#include "codepage/units.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

// The small tool dialogs keep their designed layouts, given in twips.
inline QRect twipsRect(int left, int top, int width, int height)
{
    using units::twipsToPixels;
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

inline QSize twipsSize(int width, int height)
{
    return QSize(units::twipsToPixels(width), units::twipsToPixels(height));
}

// On the screen of `over` when given, else on the primary screen.
inline void centreOnScreen(QWidget *window, const QWidget *over = nullptr)
{
    if (const QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
