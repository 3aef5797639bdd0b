/*
 * Looks up the known system information programs on PATH in list order and starts the first one
 * found with its fixed arguments.
 */
#include "tools/system_info.h"

#include "platform/shell_info.h"

#include <QStandardPaths>

namespace SystemInfo {

const QList<Command> &candidates()
{
    static const QList<Command> list = {
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("mate-system-monitor"), {QStringLiteral("--show-system-tab")}},
        {QStringLiteral("gnome-system-monitor"), {}},
    };
    return list;
}

std::optional<Command> find(const QList<Command> &list)
{
    for (const Command &c : list) {
        // An empty path means the program is not installed, so the search moves on to the next
        // candidate.
        const QString path = QStandardPaths::findExecutable(c.program);
        if (!path.isEmpty())
            return Command{path, c.arguments};
    }
    return std::nullopt;
}

bool start()
{
    const std::optional<Command> c = find();
    return c && ShellInfo::startProgram(c->program, c->arguments);
}

QString unavailableMessage()
{
    return QStringLiteral("La información del sistema no está disponible en este momento.");
}

} // namespace SystemInfo
