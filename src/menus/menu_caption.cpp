/*
 * Translates between a menu caption string and the text, help, mark and separator fields of a
 * MenuItemRecord. parse() splits a caption and compose() rebuilds one. displayText() runs parse()
 * on a throwaway record, and parse() uses isWindowListEntry to give numbered window-list entries a
 * mark box.
 */
#include "menus/menu_caption.h"

namespace menucaption {

bool parse(const QString &caption, MenuItemRecord &record)
{
    QString text = caption;
    QString help;
    const qsizetype open = caption.indexOf(QLatin1Char('|'));
    const bool hasHelp = open >= 0;
    if (hasHelp) {
        // The search starts after the opening bar. For "-|Tip|Edit" the bars sit at 1 and 5, so
        // help is "Tip" and text is "Edit".
        const qsizetype close = caption.indexOf(QLatin1Char('|'), open + 1);
        if (close < 0)
            return false;
        help = caption.mid(open + 1, close - open - 1);
        text = caption.mid(close + 1);
    }
    // With a help section the mark stands before the first bar and never reaches the text.
    const QChar mark = caption.isEmpty() ? QChar() : caption.front();
    // Only the separator bit is recomputed; other type bits, such as OwnerDrawn, carry over from
    // the record.
    quint32 type = record.type & ~quint32(MenuItemRecord::Separator);
    if (mark == QLatin1Char('-')) {
        type |= MenuItemRecord::Separator;
        if (!hasHelp)
            text = caption.mid(1);
    }
    bool hasMark = mark == QLatin1Char('*') || mark == QLatin1Char('#');
    bool checkBox = false;
    if (hasMark) {
        checkBox = mark == QLatin1Char('#');
        if (!hasHelp)
            text = caption.mid(1);
    } else if (isWindowListEntry(caption)) {
        hasMark = true;
    }
    record.text = text;
    record.help = help;
    record.type = type;
    record.hasMark = hasMark;
    record.checkBox = checkBox;
    return true;
}

QString compose(const MenuItemRecord &record)
{
    QString mark;
    if (record.isSeparator())
        mark = QStringLiteral("-");
    else if (record.hasMark)
        mark = record.checkBox ? QStringLiteral("#") : QStringLiteral("*");
    const QString help = record.help.isEmpty() ? QString()
                                               : QLatin1Char('|') + record.help + QLatin1Char('|');
    return mark + help + record.text;
}

bool isWindowListEntry(const QString &caption)
{
    return caption.size() >= 3 && caption[0] == QLatin1Char('&') && caption[1] >= QLatin1Char('1')
           && caption[1] <= QLatin1Char('9') && caption[2] == QLatin1Char(' ');
}

QString displayText(const QString &caption)
{
    MenuItemRecord record;
    // A caption that fails to parse is shown unchanged.
    return parse(caption, record) ? record.text : caption;
}

} // namespace menucaption
