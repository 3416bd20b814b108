// Placement: frames and client areas, SetWindowPos and its messages,
// showing, minimizing and maximizing, and the rectangles a program reads.
//
// The frame sizes and placement rules here were measured with the
// conformance programs under Wine 8 (640 x 480 virtual desktop).
#include "user_private.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace simwin {
namespace user {

namespace {

// Client pixels are kept for at most 4096 x 4096 of the client area (the
// largest virtual area is 3 x 3 screens); drawing beyond that is clipped.
constexpr int MaxSurfaceSide = 4096;

WPARAM SizeKind(const Window &w)
{
    if (w.style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    if (w.style & WS_MAXIMIZE)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// Internal window flags Win32 adds to WM_WINDOWPOSCHANGED so that
// DefWindowProc knows whether to send WM_SIZE and WM_MOVE.
constexpr UINT NoClientSize = 0x0800;
constexpr UINT NoClientMove = 0x1000;

bool SamePos(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top;
}
bool SameSize(const RECT &a, const RECT &b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

}  // namespace

LONG ClampCoordinate(long long v)
{
    // Win32 keeps window coordinates in 16 bits: SetWindowPos to (-40000, 50000)
    // lands at (-32768, 32767) under Wine.
    return (LONG)std::max(-32768LL, std::min(32767LL, v));
}

// Non-client sizes as Wine 8 draws them (SM_CXFRAME 4, SM_CXDLGFRAME 3,
// SM_CXBORDER 1, SM_CYCAPTION 19): a thick frame alone is 3 pixels, with
// WS_BORDER 4; a dialog frame is 3 and includes the border; WS_BORDER alone 1.
Insets FrameInsets(DWORD style, DWORD exStyle)
{
    bool thick = (style & WS_THICKFRAME) != 0;
    bool dialog = (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME);
    bool border = (style & WS_BORDER) != 0;
    int x = 0, y = 0;
    if (thick) {
        x = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXBORDER);
        y = GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYBORDER);
    } else if (dialog) {
        x = GetSystemMetrics(SM_CXDLGFRAME);
        y = GetSystemMetrics(SM_CYDLGFRAME);
    }
    if (border && (thick || !dialog)) {
        x += GetSystemMetrics(SM_CXBORDER);
        y += GetSystemMetrics(SM_CYBORDER);
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        x += GetSystemMetrics(SM_CXEDGE);
        y += GetSystemMetrics(SM_CYEDGE);
    }
    if (exStyle & WS_EX_STATICEDGE) {
        x += GetSystemMetrics(SM_CXBORDER);
        y += GetSystemMetrics(SM_CYBORDER);
    }
    Insets in = {x, y, x, y};
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    return in;
}

Insets InsetsOf(const Window &w)
{
    if (w.style & WS_MINIMIZE)
        return {0, 0, 0, 0};
    return FrameInsets(w.style, w.exStyle);
}

void ResizeSurface(Window &w)
{
    RECT c = ClientRectOf(w);
    int width = std::min<int>(c.right, MaxSurfaceSide),
        height = std::min<int>(c.bottom, MaxSurfaceSide);
    Surface &s = w.surface;
    if (s.width == width && s.height == height)
        return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0x00FFFFFF);
    for (int y = 0; y < std::min(height, s.height); ++y)
        for (int x = 0; x < std::min(width, s.width); ++x)
            pixels[size_t(y) * width + x] = s.pixels[size_t(y) * s.width + x];
    s.width = width;
    s.height = height;
    s.pixels.swap(pixels);
}

LPARAM PointParam(int x, int y)
{
    return MAKELPARAM((WORD)(SHORT)x, (WORD)(SHORT)y);
}

// The client origin as WM_MOVE reports it: screen coordinates for top-level
// windows, the parent's client coordinates for children.
POINT MoveOrigin(const Window &w)
{
    Insets in = InsetsOf(w);
    return {w.rect.left + in.left, w.rect.top + in.top};
}

void SendSize(Window &w)
{
    RECT c = ClientRectOf(w);
    w.needSize = false;
    Send(w.handle, WM_SIZE, SizeKind(w), PointParam(c.right, c.bottom));
}

void SendMove(Window &w)
{
    POINT p = MoveOrigin(w);
    Send(w.handle, WM_MOVE, 0, PointParam(p.x, p.y));
}

void InvalidateAll(Window &w, bool erase)
{
    RECT c = ClientRectOf(w);
    InvalidateRect(w.handle, &c, erase);
}

// Showing, growing or restoring a window erases it at once, inside the call
// (Wine sends WM_ERASEBKGND before WM_WINDOWPOSCHANGED); WM_PAINT comes later.
void EraseNow(HWND h)
{
    RECT r;
    GetUpdateRect(h, &r, TRUE);
}

// SetWindowPos without the bookkeeping of the public call. `newRect` is used
// as given when `stateChange` is set (minimize, maximize, restore).
BOOL PositionWindow(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window *w = Live(h);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // An iconic window keeps its place: Wine neither moves nor sizes it.
    if (w->style & WS_MINIMIZE)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    if (!(flags & SWP_NOMOVE)) {
        x = ClampCoordinate(x);
        y = ClampCoordinate(y);
    }
    if (!(flags & SWP_NOSIZE)) {
        cx = std::max(0, std::min(cx, 32767));
        cy = std::max(0, std::min(cy, 32767));
    }
    if (!IsTopLevel(*w))
        flags |= SWP_NOACTIVATE;

    if (!w->staged) {
        WINDOWPOS pos = {h, after, x, y, cx, cy, flags};
        Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
        w = Live(h);
        if (!w)
            return FALSE;
        x = pos.x, y = pos.y, cx = pos.cx, cy = pos.cy;
        flags = pos.flags;
        after = pos.hwndInsertAfter;
    }

    RECT old = w->rect;
    RECT now = old;
    if (!(flags & SWP_NOMOVE)) {
        now.right = x + (old.right - old.left);
        now.bottom = y + (old.bottom - old.top);
        now.left = x;
        now.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        now.right = now.left + cx;
        now.bottom = now.top + cy;
    }
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = (flags & SWP_SHOWWINDOW) && !wasVisible;
    bool hide = (flags & SWP_HIDEWINDOW) && wasVisible;
    bool moved = !SamePos(old, now);
    bool sized = !SameSize(old, now);
    bool zorder = !(flags & SWP_NOZORDER);
    // Wine activates hidden and minimized windows too.
    bool activate = !(flags & SWP_NOACTIVATE) && !hide && IsTopLevel(*w) &&
                    (activeWindow != h || !AtTopOfBand(h));
    if (!moved && !sized && !show && !hide && !zorder && !activate)
        return TRUE;

    RECT oldClient = ClientRectOf(*w);
    w->rect = now;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        w->normal = now;
    if (show)
        w->style |= WS_VISIBLE;
    if (hide)
        w->style &= ~WS_VISIBLE;

    if (zorder && IsTopLevel(*w)) {
        if (after == HWND_TOPMOST) {
            w->exStyle |= WS_EX_TOPMOST;
            ZInsertTop(h);
        } else if (after == HWND_NOTOPMOST) {
            w->exStyle &= ~WS_EX_TOPMOST;
            ZInsertTop(h);
        } else if (after == HWND_BOTTOM) {
            // A topmost window sent to the bottom stops being topmost.
            w->exStyle &= ~WS_EX_TOPMOST;
            ZInsertBottom(h);
        } else if (after == HWND_TOP) {
            ZInsertTop(h);
        } else {
            ZInsertAfter(h, after);
        }
    }
    if (!w->staged)
        ResizeSurface(*w);

    RECT newClient = ClientRectOf(*w);
    bool clientSized = !SameSize(oldClient, newClient);
    if (!w->staged) {
        bool invalidated = false;
        if (show)
            InvalidateAll(*w, true), invalidated = true;
        if (clientSized) {
            bool redrawAll = w->cls && (w->cls->style & (CS_HREDRAW | CS_VREDRAW));
            if (redrawAll || newClient.right > oldClient.right ||
                newClient.bottom > oldClient.bottom)
                InvalidateAll(*w, true), invalidated = true;
        }
        if (invalidated && !(flags & SWP_NOREDRAW)) {
            EraseNow(h);
            if (!(w = Live(h)))
                return TRUE;
        }
    }
    // Activation brings the window to the top, even with SWP_NOZORDER; another
    // process's window too, once its own thread has seen it (under Wine).
    if (activate)
        Activate(h, true);
    if (hide && (activeWindow == h))
        ActivateNext(h);

    if (!w->staged) {
        UINT changed = flags;
        if (!moved)
            changed |= NoClientMove;
        if (!clientSized)
            changed |= NoClientSize;
        WINDOWPOS pos = {
            h, after, now.left, now.top, now.right - now.left, now.bottom - now.top, changed};
        Send(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
    }
    return TRUE;
}

// Minimized windows sit at (-32000, -32000) with SM_CXMINIMIZED x
// SM_CYMINIMIZED (160 x 24) and an empty client area, as under Wine.
RECT MinimizedRect()
{
    return {-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
            -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
}

// Maximized: the work area grown by the frame, so the frame lies outside it
// (Wine: (-4,-4)-(644,464) for a 640 x 480 screen with a 20-pixel taskbar).
RECT MaximizedRect(const Window &w)
{
    RECT work = WorkArea();
    Insets in = FrameInsets(w.style & ~WS_MAXIMIZE, w.exStyle);
    int caption =
        (w.style & WS_CAPTION) == WS_CAPTION
            ? GetSystemMetrics((w.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION)
            : 0;
    return {work.left - in.left, work.top - (in.top - caption), work.right + in.right,
            work.bottom + in.bottom};
}

// Moves a window into a new state (minimized, maximized, restored) with the
// messages Win32 sends for it.
void ChangeState(Window &w, DWORD newState, bool activate)
{
    HWND h = w.handle;
    bool wasVisible = (w.style & WS_VISIBLE) != 0;
    if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE)))
        w.normal = w.rect;
    if (w.style & WS_MINIMIZE && newState != WS_MINIMIZE) {
        if (!w.staged && !Send(h, WM_QUERYOPEN, 0, 0))
            return;
    }
    RECT target;
    if (newState == WS_MINIMIZE) {
        w.restoreMaximized = (w.style & WS_MAXIMIZE) != 0;
        target = MinimizedRect();
    } else if (newState == WS_MAXIMIZE) {
        target = MaximizedRect(w);
    } else {
        target = w.normal;
    }
    if (newState == WS_MINIMIZE && (activeWindow == h || focusWindow == h)) {
        if (!w.staged && focusWindow == h) {
            focusWindow = nullptr;
            Send(h, WM_KILLFOCUS, 0, 0);
        }
    }
    if (!wasVisible && !w.staged)
        Send(h, WM_SHOWWINDOW, TRUE, 0);
    w.style = (w.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState;
    UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | (wasVisible ? 0 : SWP_SHOWWINDOW);
    if (!activate)
        flags |= SWP_NOACTIVATE;
    // The state is already set, so PositionWindow must not treat the window
    // as iconic and refuse the move: place it directly first.
    RECT before = w.rect;
    w.rect = target;
    if (!w.staged) {
        WINDOWPOS pos = {h,
                         nullptr,
                         target.left,
                         target.top,
                         target.right - target.left,
                         target.bottom - target.top,
                         flags};
        Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
        Window *again = Live(h);
        if (!again)
            return;
    }
    if (!wasVisible)
        w.style |= WS_VISIBLE;
    if (!w.staged) {
        ResizeSurface(w);
        if (newState != WS_MINIMIZE) {
            InvalidateAll(w, true);
            EraseNow(h);
            if (!Live(h))
                return;
        }
    }
    // A minimized window stays the active window (Wine).
    if (newState != WS_MINIMIZE && activate) {
        Activate(h, true);
    }
    if (!w.staged) {
        UINT changed = flags;
        if (SamePos(before, target))
            changed |= NoClientMove;
        WINDOWPOS pos = {h,
                         nullptr,
                         target.left,
                         target.top,
                         target.right - target.left,
                         target.bottom - target.top,
                         changed};
        Send(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
        // DefWindowProc sent WM_MOVE and WM_SIZE unless the program kept it
        // from doing so; an overlapped window shown for the first time still
        // owes both.
        Window *again = Live(h);
        if (again && again->needSize) {
            SendSize(*again);
            SendMove(*again);
        }
    }
}

BOOL PositionNow(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return PositionWindow(window, after, x, y, cx, cy, flags);
}

RECT ScreenRectOf(const Window &w)
{
    RECT r = w.rect;
    if (w.style & WS_CHILD) {
        if (Window *parent = Live(w.parent)) {
            POINT o = ClientOrigin(*parent);
            OffsetRect(&r, o.x, o.y);
        }
    }
    return r;
}

RECT ClientRectOf(const Window &w)
{
    Insets in = InsetsOf(w);
    if (w.style & WS_MINIMIZE)
        return {0, 0, 0, 0};
    int width = std::max(0, int(w.rect.right - w.rect.left) - in.left - in.right);
    int height = std::max(0, int(w.rect.bottom - w.rect.top) - in.top - in.bottom);
    return {0, 0, width, height};
}

POINT ClientOrigin(const Window &w)
{
    POINT p = MoveOrigin(w);
    if (w.style & WS_CHILD) {
        if (Window *parent = Live(w.parent)) {
            POINT q = ClientOrigin(*parent);
            p.x += q.x;
            p.y += q.y;
        }
    }
    return p;
}

// DefWindowProc's WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE for what changed.
void DefaultPosChanged(HWND window, const WINDOWPOS *pos)
{
    Window *w = Live(window);
    if (!w || !pos)
        return;
    if (!(pos->flags & NoClientMove))
        SendMove(*w);
    if ((w = Live(window)) && !(pos->flags & NoClientSize))
        SendSize(*w);
}

}  // namespace user

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// --- State and placement ------------------------------------------------------------------------

BOOL WINAPI ShowWindow(HWND window, int command)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->staged) {
        // Another program's window: its thread shows it, and the call waits
        // for that thread (as Wine does, measured in conformance/user_restore_place).
        AwaitWindowThread(window);
        if (!(w = Live(window)))
            return FALSE;
    }
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (w->staged) {
        switch (command) {
        case SW_HIDE:
            w->style &= ~WS_VISIBLE;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            if (!(w->style & WS_MINIMIZE)) {
                if (!(w->style & WS_MAXIMIZE))
                    w->normal = w->rect;
                w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
                w->rect = MinimizedRect();
            }
            w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE | WS_VISIBLE;
            w->stagedShowCmd = SW_SHOWMINIMIZED;
            break;
        case SW_MAXIMIZE:
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                w->normal = w->rect;
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE | WS_VISIBLE;
            w->rect = MaximizedRect(*w);
            w->stagedShowCmd = SW_SHOWMAXIMIZED;
            break;
        case SW_RESTORE:
            // As SW_SHOWMAXIMIZED for one minimized from maximized.
            if ((w->style & WS_MINIMIZE) && w->restoreMaximized) {
                w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE | WS_VISIBLE;
                w->rect = MaximizedRect(*w);
                w->stagedShowCmd = SW_SHOWMAXIMIZED;
                break;
            }
            [[fallthrough]];
        case SW_SHOWNORMAL:
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
                w->rect = w->normal;
            w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | WS_VISIBLE;
            w->stagedShowCmd = SW_SHOWNORMAL;
            break;
        case SW_SHOWNOACTIVATE:
            // A minimized window comes back in its normal state; a maximized
            // one stays maximized.
            if (w->style & WS_MINIMIZE) {
                w->rect = w->normal;
                w->style &= ~WS_MINIMIZE;
                w->stagedShowCmd = SW_SHOWNORMAL;
            }
            w->style |= WS_VISIBLE;
            break;
        default:
            w->style |= WS_VISIBLE;
            break;
        }
        if (!(w->style & WS_VISIBLE) && activeWindow == window)
            activeWindow = nullptr;
        return wasVisible;
    }
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    bool maximized = (w->style & WS_MAXIMIZE) != 0;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        Send(window, WM_SHOWWINDOW, FALSE, 0);
        if (!Live(window))
            return wasVisible;
        PositionWindow(window, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        if (!minimized)
            ChangeState(*w, WS_MINIMIZE, false);
        return wasVisible;
    case SW_MAXIMIZE:
        if (!maximized)
            ChangeState(*w, WS_MAXIMIZE, true);
        else if (!wasVisible)
            ShowWindow(window, SW_SHOW);
        return wasVisible;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
        if (minimized) {
            ChangeState(*w, w->restoreMaximized && command == SW_RESTORE ? WS_MAXIMIZE : 0,
                        command != SW_SHOWNOACTIVATE);
            return wasVisible;
        }
        if (maximized && command != SW_SHOWNOACTIVATE) {
            ChangeState(*w, 0, true);
            return wasVisible;
        }
        break;
    default:
        break;
    }
    if (wasVisible)
        return TRUE;
    // SW_SHOW, SW_SHOWNA and a restore of a normal hidden window.
    Send(window, WM_SHOWWINDOW, TRUE, 0);
    if (!Live(window))
        return wasVisible;
    UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    if (command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE)
        flags |= SWP_NOACTIVATE;
    PositionWindow(window, HWND_TOP, 0, 0, 0, 0, flags);
    if (Window *again = Live(window)) {
        if (again->needSize) {
            SendSize(*again);
            if (Live(window))
                SendMove(*again);
        }
    }
    return wasVisible;
}

BOOL WINAPI IsWindow(HWND window)
{
    return Live(window) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND window)
{
    Window *w = Readable(window, Op::IsWindowVisible);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Visible(*w);
}

BOOL WINAPI IsIconic(HWND window)
{
    Window *w = Live(window);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND window)
{
    Window *w = Live(window);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL WINAPI IsWindowEnabled(HWND window)
{
    Window *w = Live(window);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable)
{
    Window *w = Live(window);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Send(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        Send(window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL WINAPI IsChild(HWND parent, HWND window)
{
    Window *w = Live(window);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = Live(w->parent);
    }
    return FALSE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect)
{
    if (window == GetDesktopWindow()) {
        if (rect)
            *rect = {0, 0, ScreenWidth(), ScreenHeight()};
        return TRUE;
    }
    Window *w = Readable(window, Op::GetWindowRect);
    if (!w || !rect) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ScreenRectOf(*w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect)
{
    if (window == GetDesktopWindow()) {
        if (rect)
            *rect = {0, 0, ScreenWidth(), ScreenHeight()};
        return TRUE;
    }
    Window *w = Live(window);
    if (!w || !rect) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ClientRectOf(*w);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point)
{
    Window *w = Live(window);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point)
{
    Window *w = Live(window);
    if (!w || !point)
        return FALSE;
    POINT o = ClientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    Insets in = FrameInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags)
{
    Record(window, x, y, flags);
    if (QueueOrWait(window, insertAfter, x, y, width, height, flags))
        return TRUE;
    return PositionWindow(window, insertAfter, x, y, width, height, flags);
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    Record(window, x, y, flags);
    if (QueueOrWait(window, nullptr, x, y, width, height, flags))
        return TRUE;
    return PositionWindow(window, nullptr, x, y, width, height, flags);
}

BOOL WINAPI BringWindowToTop(HWND window)
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (QueueOrWait(window, HWND_TOP, 0, 0, 0, 0, flags))
        return TRUE;
    return PositionWindow(window, HWND_TOP, 0, 0, 0, 0, flags);
}

BOOL WINAPI GetWindowPlacement(HWND window, WINDOWPLACEMENT *placement)
{
    Window *w = Readable(window, Op::GetWindowPlacement);
    if (!w || !placement) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = (w->style & WS_MINIMIZE) && w->restoreMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    // Wine reports SW_SHOWNORMAL for hidden windows too.
    if (w->staged)
        placement->showCmd = UINT(w->stagedShowCmd);
    else if (w->style & WS_MINIMIZE)
        placement->showCmd = SW_SHOWMINIMIZED;
    else if (w->style & WS_MAXIMIZE)
        placement->showCmd = SW_SHOWMAXIMIZED;
    else
        placement->showCmd = SW_SHOWNORMAL;
    placement->ptMinPosition =
        (w->style & WS_MINIMIZE) ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->rect;
    // Wine 8 reports another process's window's present rectangle as its
    // normal one, the icon's of a minimized window too.
    if (w->staged && !PlacementAcrossProcesses())
        placement->rcNormalPosition = w->rect;
    return TRUE;
}

// Measured under Wine 8 (conformance/user_restore_place): another process's
// window is not placed at all (FALSE, the last error left as it was). As
// Windows documents it (simwin::SetPlacementAcrossProcesses): the normal
// rectangle of a minimized or maximized window becomes its restore position
// and it keeps its state, then the show command applies (SW_SHOWMINNOACTIVE,
// SW_SHOWNA and SW_HIDE activate nothing); without WPF_ASYNCWINDOWPLACEMENT
// the call waits for the window's thread.
BOOL WINAPI SetWindowPlacement(HWND window, const WINDOWPLACEMENT *placement)
{
    Window *w = Live(window);
    if (!w || !placement) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->staged) {
        if (!PlacementAcrossProcesses())
            return FALSE;
        if (!(placement->flags & WPF_ASYNCWINDOWPLACEMENT))
            AwaitWindowThread(window);
        if (!(w = Live(window)))
            return FALSE;
    }
    const RECT r = placement->rcNormalPosition;
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normal = r;
        if (w->style & WS_MINIMIZE)
            w->restoreMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
    } else {
        // In its normal state the window itself goes there, as a move of its
        // program's would (a program that refuses moves refuses this one).
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (!QueueOrWait(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags))
            PositionWindow(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           flags);
    }
    if (Live(window))
        ShowWindow(window, (int)placement->showCmd);
    return TRUE;
}
