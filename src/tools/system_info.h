#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The system information program of the machine: the first of the usual Linux ones that is
// installed, started with an argument list (never through a shell).
namespace SystemInfo {

struct Command
{
    QString program; // a name looked up on PATH, or the full path once found
    QStringList arguments;
};

// The programs tried, in order.
const QList<Command> &candidates();

// The first candidate found on PATH, with its full path.
std::optional<Command> find(const QList<Command> &candidates = SystemInfo::candidates());

// Finds and starts it; false when none is installed or it did not start.
bool start();

// What the user is told otherwise.
QString unavailableMessage();

} // namespace SystemInfo
