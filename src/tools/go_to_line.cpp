#include "tools/go_to_line.h"

#include "tools/number_text.h"

GoToLine GoToLine::resolve(QStringView number, int caretLine, const std::function<int(int)> &lineStart)
{
    const numbertext::Reading read = numbertext::strictValue(number);
    if (read.status == numbertext::Reading::NotANumber)
        return {NotANumber, 0};
    if (!read.ok())
        return {Failed, 0};
    const std::optional<int> index = numbertext::roundHalfEven(read.value - 1);
    if (!index)
        return {Failed, 0};
    // The control takes the index as an unsigned number: -1 is its "current line", every other
    // negative index a line far past the end.
    const int start = *index == -1 ? lineStart(caretLine) : (*index < -1 ? -1 : lineStart(*index));
    if (start < 0)
        return {InvalidLine, 0};
    return {Ok, start};
}
