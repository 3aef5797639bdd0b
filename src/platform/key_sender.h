#pragma once

#include <QString>

class QWidget;

// Simulated keystrokes. A character is posted to the focus widget as a key press and release
// carrying that text, so it takes the ordinary typing path (change and key-up events included).
// Keystrokes are queued: they arrive after the caller has returned.
namespace KeySender {

// `fallback` receives the keys when no widget has the focus. Returns false for anything but a
// single character.
bool send(const QString &keys, QWidget *fallback = nullptr);
// Posts the keystrokes to `target` itself, whichever widget has the focus.
bool sendTo(const QString &keys, QWidget *target);

} // namespace KeySender
