/*
 * Reads the lock keys over an X connection of its own, opened in the constructor and closed in the
 * destructor. Without that connection each Read returns false.
 */
#include "lock_keys.h"

#include <QGuiApplication>

#ifdef QUORVEL_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

LockKeys::LockKeys()
{
#ifdef QUORVEL_HAVE_X11
    // On another platform, such as Wayland, the display stays null and Available is false.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_display = XOpenDisplay(nullptr);
    }
#endif
}

LockKeys::~LockKeys()
{
#ifdef QUORVEL_HAVE_X11
    if (m_display != nullptr) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
#endif
}

bool LockKeys::Read(bool& caps, bool& num, bool& scroll)
{
#ifdef QUORVEL_HAVE_X11
    if (m_display == nullptr) {
        return false;
    }
    unsigned int state = 0;
    if (XkbGetIndicatorState(static_cast<Display*>(m_display), XkbUseCoreKbd, &state) != Success) {
        return false;
    }
    // The core keyboard's indicators: Caps Lock, Num Lock, Scroll Lock.
    caps = (state & 0x1u) != 0;
    // Each lock has one bit: a state of 3 means Caps Lock and Num Lock are on and Scroll Lock is
    // off.
    num = (state & 0x2u) != 0;
    scroll = (state & 0x4u) != 0;
    return true;
#else
    caps = num = scroll = false;
    return false;
#endif
}
