/*
 * Posts one character as a queued key press and release pair, either to the focus widget (send) or
 * to a given widget (sendTo). send only picks the target and hands off to sendTo, which refuses
 * any string that is not exactly one character and then posts nothing.
 */
#include "platform/key_sender.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace KeySender {
namespace {

void postKey(QWidget *target, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

int keyCodeFor(QChar ch)
{
    // Upper-casing makes 'a' become 0x41, which is Qt::Key_A; a character outside 0x20–0x7E gets
    // Key_unknown but still carries its text.
    const char16_t u = ch.toUpper().unicode();
    if (u >= 0x20 && u < 0x7F)
        return u; // Qt's key codes for printable ASCII are the upper-case characters
    return Qt::Key_unknown;
}

} // namespace

bool send(const QString &keys, QWidget *fallback)
{
    QWidget *target = QApplication::focusWidget();
    return sendTo(keys, target ? target : fallback);
}

bool sendTo(const QString &keys, QWidget *target)
{
    if (!target)
        return false;
    if (keys.size() == 1) {
        postKey(target, keyCodeFor(keys.at(0)), Qt::NoModifier, keys);
        return true;
    }
    return false;
}

} // namespace KeySender
