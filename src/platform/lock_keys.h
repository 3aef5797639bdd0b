#pragma once

// The state of the keyboard's lock keys, where the windowing system reports it (X11: the
// keyboard LEDs). Elsewhere (Wayland, offscreen) it is not available and every lock reads off.
namespace LockKeys {

struct States
{
    bool num = false;
    bool caps = false;
    bool scroll = false;
};

bool available();
States current();

} // namespace LockKeys
