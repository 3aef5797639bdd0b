#include "platform/lock_keys.h"

#include <QGuiApplication>

#if defined(QUILLORA_HAVE_XCB) && QT_CONFIG(xcb)
#include <cstdlib>
#include <xcb/xcb.h>
#define QUILLORA_LOCKS_X11 1
#endif

namespace LockKeys {

#ifdef QUILLORA_LOCKS_X11
namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool available()
{
    return connection() != nullptr;
}

States current()
{
    States s;
    xcb_connection_t *c = connection();
    if (!c)
        return s;
    xcb_get_keyboard_control_reply_t *reply = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c),
                                                                             nullptr);
    if (!reply)
        return s;
    // The keyboard maps of X servers number the indicators Caps Lock 1, Num Lock 2,
    // Scroll Lock 3; LED n is bit n-1 of the mask.
    s.caps = reply->led_mask & 0x1;
    s.num = reply->led_mask & 0x2;
    s.scroll = reply->led_mask & 0x4;
    std::free(reply);
    return s;
}
#else
bool available()
{
    return false;
}

States current()
{
    return {};
}
#endif

} // namespace LockKeys
