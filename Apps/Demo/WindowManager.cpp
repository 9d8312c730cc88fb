/*
 * Tells whether a window manager is present by looking for the property it announces itself with
 * on the X root window.
 */
#include "WindowManager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace zuvo::demo {

bool hasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Outside X11, or when SDL cannot tell, a manager is assumed.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // A compliant manager names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data);
    if (data) XFree(data);
    // Xlib reports Success for an absent property too, so the item count decides.
    return status == Success && items > 0;
}

}  // namespace zuvo::demo
