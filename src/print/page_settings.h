#pragma once

#include <QString>

// The margins, header and footer that printing and the preview use: one set for the program.
// Nothing of it is stored between runs.
struct PageSettings
{
    static constexpr int DefaultMargin = 25; // millimetres

    int leftMargin = DefaultMargin;
    int rightMargin = DefaultMargin;
    int topMargin = DefaultMargin;
    int bottomMargin = DefaultMargin;
    QString pageHeader; // may hold placeholders, see expandHeaderFooter()
    QString pageFooter;

    // Every document window's load puts the margins back; header and footer stay.
    void resetMargins() { leftMargin = rightMargin = topMargin = bottomMargin = DefaultMargin; }
};
