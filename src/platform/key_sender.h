#pragma once

#include <QString>

class QWidget;

// Simulated keystrokes in key-string notation. A plain character is posted to the focus widget
// as a key press and release carrying that text, so it takes the ordinary typing path (change
// and key-up events included). "+{INSERT}" is Shift+Insert; "%{F4}" closes the active
// top-level window. Keystrokes are queued: they arrive after the caller has returned.
namespace KeySender {

// `fallback` receives the keys when no widget has the focus (and, for "%{F4}", names the
// window to close when no window is active). Returns false for a key string it cannot send.
bool send(const QString &keys, QWidget *fallback = nullptr);

} // namespace KeySender
