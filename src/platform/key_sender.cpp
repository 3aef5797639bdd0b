#include "platform/key_sender.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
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
    const char16_t u = ch.toUpper().unicode();
    if (u >= 0x20 && u < 0x7F)
        return u; // Qt's key codes for printable ASCII are the upper-case characters
    return Qt::Key_unknown;
}

} // namespace

bool send(const QString &keys, QWidget *fallback)
{
    if (keys == QLatin1String("%{F4}")) {
        QWidget *w = QApplication::activeWindow();
        if (!w && fallback)
            w = fallback->window();
        if (!w)
            return false;
        QPointer<QWidget> guard(w);
        QMetaObject::invokeMethod(w, [guard] { if (guard) guard->close(); }, Qt::QueuedConnection);
        return true;
    }
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = fallback;
    if (!target)
        return false;
    if (keys == QLatin1String("+{INSERT}")) {
        postKey(target, Qt::Key_Insert, Qt::ShiftModifier, QString());
        return true;
    }
    if (keys.size() == 1) {
        postKey(target, keyCodeFor(keys.at(0)), Qt::NoModifier, keys);
        return true;
    }
    return false;
}

} // namespace KeySender
