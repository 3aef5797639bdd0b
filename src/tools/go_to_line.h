#pragma once

#include <QStringView>
#include <functional>

// The go-to dialog's rule for "Line": the number box's text to a caret position.
struct GoToLine
{
    enum Result {
        Ok, // `position` is the first character of the line
        NotANumber, // the box holds no number
        InvalidLine, // the text control has no such line
        Failed, // a number that is no line index at all (too large for one)
    };
    Result result = Failed;
    int position = 0;

    // Line n is index n - 1, rounded half to even. `lineStart(index)` answers as the text control
    // does: the first character of display line `index`, or -1 when there is none. Index -1
    // stands for the caret's line, `caretLine`.
    static GoToLine resolve(QStringView number, int caretLine, const std::function<int(int)> &lineStart);
};
