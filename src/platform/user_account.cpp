/*
 * Reads the running user's password entry on Unix systems and takes its comment field up to the
 * first comma as the full name; other systems get an empty name.
 */
#include "platform/user_account.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#include <vector>
#endif

namespace UserAccount {

QString fullNameFromComment(const QByteArray &comment)
{
    const int comma = comment.indexOf(',');
    return QString::fromLocal8Bit(comma < 0 ? comment : comment.left(comma)).trimmed();
}

QString fullName()
{
#ifdef Q_OS_UNIX
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, so 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_gecos)
        return fullNameFromComment(QByteArray(found->pw_gecos));
#endif
    return {};
}

} // namespace UserAccount
