#pragma once

#include <QByteArray>
#include <QString>

// What the user's account says about its owner.
namespace UserAccount {

// The full name of the user running the program; empty when the account gives none.
QString fullName();

// The full name in an account's comment field ("Ada Lovelace,Room 5,,"): its first field.
QString fullNameFromComment(const QByteArray &comment);

} // namespace UserAccount
