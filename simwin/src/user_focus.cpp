// Activation and focus: the active (foreground) window, the window with the
// keyboard focus, and where each goes when its window leaves.
#include "user_private.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace simwin {
namespace user {

HWND activeWindow = nullptr;
HWND focusWindow = nullptr;

const ResetStep resetFocus([] {
    activeWindow = nullptr;
    focusWindow = nullptr;
});

HWND Active()
{
    return activeWindow;
}

// WM_ACTIVATE's default gives the focus (DefWindowProc); a focus left behind
// in another top-level window goes.
void Activate(HWND h, bool raise)
{
    Window *w = Live(h);
    if (!w)
        return;
    if (!IsTopLevel(*w))
        return;
    if (raise)
        ZInsertTop(h);
    if (activeWindow == h)
        return;
    HWND old = activeWindow;
    activeWindow = h;
    if (Window *o = Live(old)) {
        if (!o->staged) {
            Send(old, WM_NCACTIVATE, FALSE, 0);
            Send(old, WM_ACTIVATE, WA_INACTIVE, (LPARAM)h);
        }
    }
    w = Live(h);
    if (!w || activeWindow != h)
        return;
    if (!w->staged) {
        Send(h, WM_NCACTIVATE, TRUE, 0);
        Send(h, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    }
    HWND focus = focusWindow;
    if (focus && activeWindow == h && TopLevelOf(focus) != h) {
        focusWindow = nullptr;
        Window *f = Live(focus);
        if (f && !f->staged)
            Send(focus, WM_KILLFOCUS, 0, 0);
    }
}

// The window leaving the foreground (hidden, destroyed) hands it to its
// owner, or else to the first visible window from the top.
void ActivateNext(HWND leaving)
{
    Window *l = Any(leaving);
    if (activeWindow != leaving)
        return;
    HWND next = nullptr;
    Window *owner = l ? Live(l->owner) : nullptr;
    if (owner && Visible(*owner)) {
        next = owner->handle;
    } else {
        // Minimized windows count: Wine hands the foreground to one.
        for (HWND h : ZOrder()) {
            Window *w = Live(h);
            if (h == leaving || !w || w->destroying || !Visible(*w))
                continue;
            next = h;
            break;
        }
    }
    if (l && !l->staged) {
        Send(leaving, WM_NCACTIVATE, FALSE, 0);
        Send(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
        if (focusWindow == leaving) {
            focusWindow = nullptr;
            Send(leaving, WM_KILLFOCUS, 0, 0);
        }
    }
    if (activeWindow != leaving)
        return;
    activeWindow = nullptr;
    if (next && Live(next))
        Activate(next, false);
}

// Focus as SetFocus moves it.
HWND MoveFocus(HWND window)
{
    HWND old = focusWindow;
    Window *w = window ? Live(window) : nullptr;
    if (window && !w)
        return nullptr;
    // A disabled window, or one in a disabled top-level window, refuses the
    // focus (measured under Wine).
    for (Window *p = w; p; p = (p->style & WS_CHILD) ? Live(p->parent) : nullptr)
        if (p->style & WS_DISABLED)
            return nullptr;
    if (window == old)
        return old;
    if (w) {
        HWND top = TopLevelOf(window);
        if (top && top != activeWindow)
            Activate(top, false);
        if (!Live(window))
            return nullptr;
        old = focusWindow;
        if (focusWindow == window)
            return old;
    }
    focusWindow = window;
    if (Window *o = Live(old)) {
        if (!o->staged)
            Send(old, WM_KILLFOCUS, (WPARAM)window, 0);
    }
    if (w && Live(window) && focusWindow == window && !w->staged)
        Send(window, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND Focus()
{
    return focusWindow;
}

}  // namespace user

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// --- Activation and focus
// ----------------------------------------------------------------------------------

HWND WINAPI GetForegroundWindow(void)
{
    return Live(activeWindow) ? activeWindow : nullptr;
}

// Wine makes the window the foreground window without raising it.
BOOL WINAPI SetForegroundWindow(HWND window)
{
    if (!Live(window))
        return FALSE;
    Activate(window, false);
    return TRUE;
}

HWND WINAPI GetActiveWindow(void)
{
    Window *w = Live(activeWindow);
    return w && !w->staged ? activeWindow : nullptr;
}

HWND WINAPI SetActiveWindow(HWND window)
{
    HWND old = GetActiveWindow();
    if (!Live(window))
        return nullptr;
    Activate(window, false);
    return old;
}

HWND WINAPI GetFocus(void)
{
    return Live(simwin::user::Focus()) ? simwin::user::Focus() : nullptr;
}
HWND WINAPI SetFocus(HWND window)
{
    return simwin::user::MoveFocus(window);
}
