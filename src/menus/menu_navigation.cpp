/*
 * Widget-free rules for owner-drawn menus. answerMenuChar picks the action for a typed access key.
 * pointerAt, pointerLeft, popupOpened and menuLoopEnded advance a caller-held hot-title state (-1
 * none, -2 popup open, otherwise a title index) and return the titles to repaint.
 */
#include "menus/menu_navigation.h"

namespace menunav {

CharAnswer answerMenuChar(const QList<QString> &texts, int highlighted, QChar typed)
{
    QList<int> matches;
    for (int i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        if (text.isNull())
            continue;
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // With no "&", or an "&" as the last character, there is no access key, so the item cannot
        // match.
        if (amp < 0 || amp + 1 >= text.size())
            continue;
        // Case folding lets typing "f" match "&File" and "F" match "&file".
        if (text[amp + 1].toCaseFolded() == typed.toCaseFolded())
            matches.append(i);
    }
    if (matches.isEmpty())
        return {};
    if (matches.size() == 1)
        return {CharAnswer::Execute, matches.first()};
    // With matches at 1 and 4: highlighted 4 stays on Select 4, while highlighted -1 becomes 0,
    // which is not a match, so the answer is Select 1.
    const int current = highlighted < 0 ? 0 : highlighted;
    return {CharAnswer::Select, matches.contains(current) ? current : matches.first()};
}

HotChange pointerAt(int &state, int index, bool plainText)
{
    // While a popup is open, pointer moves change nothing until menuLoopEnded resets the state to
    // -1.
    if (state == -2)
        return {};
    if (index >= 0 && plainText) {
        if (index == state)
            return {};
        HotChange change{state >= 0 ? state : -1, index};
        state = index;
        return change;
    }
    // No title or a non-text title acts like leaving the bar: the hot title is cleared.
    return pointerLeft(state);
}

HotChange pointerLeft(int &state)
{
    if (state < 0)
        return {};
    HotChange change{state, -1};
    state = -1;
    return change;
}

HotChange popupOpened(int &state)
{
    HotChange change{state >= 0 ? state : -1, -1};
    state = -2;
    return change;
}

void menuLoopEnded(int &state)
{
    state = -1;
}

} // namespace menunav
