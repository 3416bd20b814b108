// Window classes and windows: creation and destruction in Win32's message
// order, showing, placement, z-order, ownership, activation, text, lookup and
// the staged foreign windows that tests put on the desktop.
//
// The message orders, frame sizes and placement rules here were measured with
// the conformance programs under Wine 8 (640 x 480 virtual desktop).
#include "user_private.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace simwin {
namespace user {

namespace {

// Windows are never freed: a destroyed handle keeps naming a dead record, so
// every call on it fails harmlessly, and handles are never reused.
std::vector<std::unique_ptr<Window>> &AllWindows() {
    static std::vector<std::unique_ptr<Window>> windows;
    return windows;
}
std::unordered_map<HWND, Window *> &WindowMap() {
    static std::unordered_map<HWND, Window *> map;
    return map;
}
std::vector<std::unique_ptr<WindowClass>> &Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

HWND activeWindow = nullptr;
HWND focusWindow = nullptr;
HWND desktopWindow = nullptr;
ATOM nextAtom = 0xC000;
std::function<void(int, HWND)> enumerationHook;
std::vector<MoveRecord> moves;

const ResetStep resetWindows([] {
    AllWindows().clear();
    WindowMap().clear();
    Classes().clear();
    ZOrder().clear();
    activeWindow = nullptr;
    focusWindow = nullptr;
    nextAtom = 0xC000;
    enumerationHook = nullptr;
    moves.clear();
});

bool SameName(const std::string &a, const char *b) { return b && strcasecmp(a.c_str(), b) == 0; }

// A class name given as a string or as MAKEINTATOM(atom).
WindowClass *FindClass(LPCSTR name) {
    if (!name) return nullptr;
    for (auto &c : Classes()) {
        if (!c->registered) continue;
        if (IS_INTRESOURCE(name)) {
            if (c->atom == (ATOM)(ULONG_PTR)name) return c.get();
        } else if (SameName(c->name, name)) {
            return c.get();
        }
    }
    return nullptr;
}

LONG ClampCoordinate(long long v) {
    // Win32 keeps window coordinates in 16 bits: SetWindowPos to (-40000, 50000)
    // lands at (-32768, 32767) under Wine.
    return (LONG)std::max(-32768LL, std::min(32767LL, v));
}

struct Insets {
    int left, top, right, bottom;
};

// Non-client sizes as Wine 8 draws them (SM_CXFRAME 4, SM_CXDLGFRAME 3,
// SM_CXBORDER 1, SM_CYCAPTION 19): a thick frame alone is 3 pixels, with
// WS_BORDER 4; a dialog frame is 3 and includes the border; WS_BORDER alone 1.
Insets FrameInsets(DWORD style, DWORD exStyle) {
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

Insets InsetsOf(const Window &w) {
    if (w.style & WS_MINIMIZE) return {0, 0, 0, 0};
    return FrameInsets(w.style, w.exStyle);
}

bool IsTopLevel(const Window &w) { return !(w.style & WS_CHILD); }

void ZRemove(HWND h) {
    auto &z = ZOrder();
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
}

size_t TopmostCount() {
    size_t n = 0;
    for (HWND h : ZOrder()) {
        Window *w = Live(h);
        if (w && (w->exStyle & WS_EX_TOPMOST)) ++n;
        else break;
    }
    return n;
}

bool AtTopOfBand(HWND h) {
    auto &z = ZOrder();
    Window *w = Any(h);
    size_t top = (w->exStyle & WS_EX_TOPMOST) ? 0 : TopmostCount();
    return top < z.size() && z[top] == h;
}

void ZInsertTop(HWND h) {
    ZRemove(h);
    Window *w = Any(h);
    auto &z = ZOrder();
    size_t at = (w->exStyle & WS_EX_TOPMOST) ? 0 : TopmostCount();
    z.insert(z.begin() + at, h);
}

void ZInsertBottom(HWND h) {
    ZRemove(h);
    Window *w = Any(h);
    auto &z = ZOrder();
    if (w->exStyle & WS_EX_TOPMOST) z.insert(z.begin() + TopmostCount(), h);
    else z.push_back(h);
}

void ZInsertAfter(HWND h, HWND after) {
    auto &z = ZOrder();
    auto it = std::find(z.begin(), z.end(), after);
    if (it == z.end() || after == h) return;
    ZRemove(h);
    it = std::find(z.begin(), z.end(), after);
    size_t at = size_t(it - z.begin()) + 1;
    // Keep the bands apart: a window never goes above a topmost band it is
    // not in, nor below the topmost band when it is in it.
    size_t band = TopmostCount();
    Window *w = Any(h);
    if (w->exStyle & WS_EX_TOPMOST) at = std::min(at, band);
    else at = std::max(at, band);
    z.insert(z.begin() + at, h);
}

// Client pixels are kept for at most 4096 x 4096 of the client area (the
// largest virtual area is 3 x 3 screens); drawing beyond that is clipped.
constexpr int MaxSurfaceSide = 4096;

void ResizeSurface(Window &w) {
    RECT c = ClientRectOf(w);
    int width = std::min<int>(c.right, MaxSurfaceSide), height = std::min<int>(c.bottom, MaxSurfaceSide);
    Surface &s = w.surface;
    if (s.width == width && s.height == height) return;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0x00FFFFFF);
    for (int y = 0; y < std::min(height, s.height); ++y)
        for (int x = 0; x < std::min(width, s.width); ++x)
            pixels[size_t(y) * width + x] = s.pixels[size_t(y) * s.width + x];
    s.width = width;
    s.height = height;
    s.pixels.swap(pixels);
}

LPARAM PointParam(int x, int y) { return MAKELPARAM((WORD)(SHORT)x, (WORD)(SHORT)y); }

// The client origin as WM_MOVE reports it: screen coordinates for top-level
// windows, the parent's client coordinates for children.
POINT MoveOrigin(const Window &w) {
    Insets in = InsetsOf(w);
    return {w.rect.left + in.left, w.rect.top + in.top};
}

WPARAM SizeKind(const Window &w) {
    if (w.style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (w.style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

void SendSize(Window &w) {
    RECT c = ClientRectOf(w);
    w.needSize = false;
    Send(w.handle, WM_SIZE, SizeKind(w), PointParam(c.right, c.bottom));
}

void SendMove(Window &w) {
    POINT p = MoveOrigin(w);
    Send(w.handle, WM_MOVE, 0, PointParam(p.x, p.y));
}

void InvalidateAll(Window &w, bool erase) {
    RECT c = ClientRectOf(w);
    InvalidateRect(w.handle, &c, erase);
}

// Showing, growing or restoring a window erases it at once, inside the call
// (Wine sends WM_ERASEBKGND before WM_WINDOWPOSCHANGED); WM_PAINT comes later.
void EraseNow(HWND h) {
    RECT r;
    GetUpdateRect(h, &r, TRUE);
}

// Internal window flags Win32 adds to WM_WINDOWPOSCHANGED so that
// DefWindowProc knows whether to send WM_SIZE and WM_MOVE.
constexpr UINT NoClientSize = 0x0800;
constexpr UINT NoClientMove = 0x1000;

bool SamePos(const RECT &a, const RECT &b) { return a.left == b.left && a.top == b.top; }
bool SameSize(const RECT &a, const RECT &b) {
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// SetWindowPos without the bookkeeping of the public call. `newRect` is used
// as given when `stateChange` is set (minimize, maximize, restore).
BOOL PositionWindow(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window *w = Live(h);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // An iconic window keeps its place: Wine neither moves nor sizes it.
    if (w->style & WS_MINIMIZE) flags |= SWP_NOMOVE | SWP_NOSIZE;
    if (!(flags & SWP_NOMOVE)) {
        x = ClampCoordinate(x);
        y = ClampCoordinate(y);
    }
    if (!(flags & SWP_NOSIZE)) {
        cx = std::max(0, std::min(cx, 32767));
        cy = std::max(0, std::min(cy, 32767));
    }
    if (!IsTopLevel(*w)) flags |= SWP_NOACTIVATE;

    if (!w->staged) {
        WINDOWPOS pos = {h, after, x, y, cx, cy, flags};
        Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
        w = Live(h);
        if (!w) return FALSE;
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
    bool activate = !(flags & SWP_NOACTIVATE) && !hide && IsTopLevel(*w) && (activeWindow != h || !AtTopOfBand(h));
    if (!moved && !sized && !show && !hide && !zorder && !activate) return TRUE;

    RECT oldClient = ClientRectOf(*w);
    w->rect = now;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = now;
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;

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
    if (!w->staged) ResizeSurface(*w);

    RECT newClient = ClientRectOf(*w);
    bool clientSized = !SameSize(oldClient, newClient);
    if (!w->staged) {
        bool invalidated = false;
        if (show) InvalidateAll(*w, true), invalidated = true;
        if (clientSized) {
            bool redrawAll = w->cls && (w->cls->style & (CS_HREDRAW | CS_VREDRAW));
            if (redrawAll || newClient.right > oldClient.right || newClient.bottom > oldClient.bottom)
                InvalidateAll(*w, true), invalidated = true;
        }
        if (invalidated && !(flags & SWP_NOREDRAW)) {
            EraseNow(h);
            if (!(w = Live(h))) return TRUE;
        }
    }
    // Activation brings the window to the top, even with SWP_NOZORDER; another
    // process's window too, once its own thread has seen it (under Wine).
    if (activate) Activate(h, true);
    if (hide && (activeWindow == h)) ActivateNext(h);

    if (!w->staged) {
        UINT changed = flags;
        if (!moved) changed |= NoClientMove;
        if (!clientSized) changed |= NoClientSize;
        WINDOWPOS pos = {h, after, now.left, now.top, now.right - now.left, now.bottom - now.top, changed};
        Send(h, WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
    }
    return TRUE;
}

void Record(HWND h, int x, int y, UINT flags) { moves.push_back({h, x, y, flags}); }

// Minimized windows sit at (-32000, -32000) with SM_CXMINIMIZED x
// SM_CYMINIMIZED (160 x 24) and an empty client area, as under Wine.
RECT MinimizedRect() {
    return {-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
            -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
}

// Maximized: the work area grown by the frame, so the frame lies outside it
// (Wine: (-4,-4)-(644,464) for a 640 x 480 screen with a 20-pixel taskbar).
RECT MaximizedRect(const Window &w) {
    RECT work = WorkArea();
    Insets in = FrameInsets(w.style & ~WS_MAXIMIZE, w.exStyle);
    int caption = (w.style & WS_CAPTION) == WS_CAPTION
                      ? GetSystemMetrics((w.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION)
                      : 0;
    return {work.left - in.left, work.top - (in.top - caption), work.right + in.right,
            work.bottom + in.bottom};
}

// Moves a window into a new state (minimized, maximized, restored) with the
// messages Win32 sends for it.
void ChangeState(Window &w, DWORD newState, bool activate) {
    HWND h = w.handle;
    bool wasVisible = (w.style & WS_VISIBLE) != 0;
    if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE))) w.normal = w.rect;
    if (w.style & WS_MINIMIZE && newState != WS_MINIMIZE) {
        if (!w.staged && !Send(h, WM_QUERYOPEN, 0, 0)) return;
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
    if (!wasVisible && !w.staged) Send(h, WM_SHOWWINDOW, TRUE, 0);
    w.style = (w.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState;
    UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | (wasVisible ? 0 : SWP_SHOWWINDOW);
    if (!activate) flags |= SWP_NOACTIVATE;
    // The state is already set, so PositionWindow must not treat the window
    // as iconic and refuse the move: place it directly first.
    RECT before = w.rect;
    w.rect = target;
    if (!w.staged) {
        WINDOWPOS pos = {h, nullptr, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, flags};
        Send(h, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
        Window *again = Live(h);
        if (!again) return;
    }
    if (!wasVisible) w.style |= WS_VISIBLE;
    if (!w.staged) {
        ResizeSurface(w);
        if (newState != WS_MINIMIZE) {
            InvalidateAll(w, true);
            EraseNow(h);
            if (!Live(h)) return;
        }
    }
    // A minimized window stays the active window (Wine).
    if (newState != WS_MINIMIZE && activate) {
        Activate(h, true);
    }
    if (!w.staged) {
        UINT changed = flags;
        if (SamePos(before, target)) changed |= NoClientMove;
        WINDOWPOS pos = {h, nullptr, target.left, target.top, target.right - target.left,
                         target.bottom - target.top, changed};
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


void SendDestroy(HWND h) {
    Send(h, WM_DESTROY, 0, 0);
    Window *w = Live(h);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (Live(c)) SendDestroy(c);
}

void FinishDestroy(HWND h) {
    Window *w = Any(h);
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (Live(c)) FinishDestroy(c);
    Send(h, WM_NCDESTROY, 0, 0);
    KillWindowTimers(h);
    PurgeMessages(h);
    ForgetInputWindow(h);
    ForgetHotkeys(h, false);
    ReleaseWindowDCs(h);
    ForgetDialog(h);
    if (focusWindow == h) focusWindow = nullptr;
    if (activeWindow == h) activeWindow = nullptr;
    w->alive = false;
    if (w->cls) --w->cls->windows;
    ZRemove(h);
    if (Window *parent = Any(w->parent)) {
        auto &siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), h), siblings.end());
    }
    w->surface = Surface();
}

HWND NewWindow(std::unique_ptr<Window> w) {
    w->handle = NewHandle<HWND>();
    HWND h = w->handle;
    WindowMap()[h] = w.get();
    AllWindows().push_back(std::move(w));
    return h;
}

void CopyText(const std::string &text, LPSTR buffer, int maxCount, int *copied) {
    int n = std::min<int>(int(text.size()), maxCount - 1);
    std::memcpy(buffer, text.data(), size_t(n));
    buffer[n] = 0;
    *copied = n;
}

}  // namespace

Window *Live(HWND handle) {
    auto it = WindowMap().find(handle);
    if (it == WindowMap().end() || !it->second->alive) return nullptr;
    if (it->second->staged) LandDueMoves(handle);
    return it->second;
}

BOOL PositionNow(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags) {
    return PositionWindow(window, after, x, y, cx, cy, flags);
}

// A window a test made one of the reading calls fail for looks destroyed to
// that call: the window might have gone between enumeration and the read.
Window *Readable(HWND handle, const char *operation) {
    Window *w = Live(handle);
    if (!w) return nullptr;
    const std::string &name = w->cls ? w->cls->name : w->className;
    if (ShouldFail(std::string(operation) + ":" + name) || ShouldFail(operation)) return nullptr;
    return w;
}

RECT ScreenRectOf(const Window &w) {
    RECT r = w.rect;
    if (w.style & WS_CHILD) {
        if (Window *parent = Live(w.parent)) {
            POINT o = ClientOrigin(*parent);
            OffsetRect(&r, o.x, o.y);
        }
    }
    return r;
}

Window *Any(HWND handle) {
    auto it = WindowMap().find(handle);
    return it == WindowMap().end() ? nullptr : it->second;
}

std::vector<HWND> &ZOrder() {
    static std::vector<HWND> z;
    return z;
}

RECT ClientRectOf(const Window &w) {
    Insets in = InsetsOf(w);
    if (w.style & WS_MINIMIZE) return {0, 0, 0, 0};
    int width = std::max(0, int(w.rect.right - w.rect.left) - in.left - in.right);
    int height = std::max(0, int(w.rect.bottom - w.rect.top) - in.top - in.bottom);
    return {0, 0, width, height};
}

POINT ClientOrigin(const Window &w) {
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

bool Visible(const Window &w) {
    if (!(w.style & WS_VISIBLE)) return false;
    if (w.style & WS_CHILD) {
        Window *parent = Live(w.parent);
        return parent && Visible(*parent);
    }
    return true;
}

HWND Active() { return activeWindow; }

HWND TopLevelOf(HWND h) {
    Window *w = Live(h);
    while (w && (w->style & WS_CHILD)) w = Live(w->parent);
    return w ? w->handle : nullptr;
}

// WM_ACTIVATE's default gives the focus (DefWindowProc); a focus left behind
// in another top-level window goes.
void Activate(HWND h, bool raise) {
    Window *w = Live(h);
    if (!w) return;
    if (!IsTopLevel(*w)) return;
    if (raise) ZInsertTop(h);
    if (activeWindow == h) return;
    HWND old = activeWindow;
    activeWindow = h;
    if (Window *o = Live(old)) {
        if (!o->staged) {
            Send(old, WM_NCACTIVATE, FALSE, 0);
            Send(old, WM_ACTIVATE, WA_INACTIVE, (LPARAM)h);
        }
    }
    w = Live(h);
    if (!w || activeWindow != h) return;
    if (!w->staged) {
        Send(h, WM_NCACTIVATE, TRUE, 0);
        Send(h, WM_ACTIVATE, WA_ACTIVE, (LPARAM)old);
    }
    HWND focus = focusWindow;
    if (focus && activeWindow == h && TopLevelOf(focus) != h) {
        focusWindow = nullptr;
        Window *f = Live(focus);
        if (f && !f->staged) Send(focus, WM_KILLFOCUS, 0, 0);
    }
}

// The window leaving the foreground (hidden, destroyed) hands it to its
// owner, or else to the first visible window from the top.
void ActivateNext(HWND leaving) {
    Window *l = Any(leaving);
    if (activeWindow != leaving) return;
    HWND next = nullptr;
    Window *owner = l ? Live(l->owner) : nullptr;
    if (owner && Visible(*owner)) {
        next = owner->handle;
    } else {
        // Minimized windows count: Wine hands the foreground to one.
        for (HWND h : ZOrder()) {
            Window *w = Live(h);
            if (h == leaving || !w || w->destroying || !Visible(*w)) continue;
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
    if (activeWindow != leaving) return;
    activeWindow = nullptr;
    if (next && Live(next)) Activate(next, false);
}

LRESULT Send(HWND h, UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageA(h, message, wParam, lParam); }

void ForgetProcessWindows() {
    for (auto &w : AllWindows()) {
        if (!w->alive || w->staged) continue;
        w->alive = false;
        ZRemove(w->handle);
        ReleaseWindowDCs(w->handle);
        w->surface = Surface();
    }
    for (auto &c : Classes()) c->registered = false;
    if (!Live(activeWindow)) activeWindow = nullptr;
    focusWindow = nullptr;
}

}  // namespace user

// --- Interfaces for the other parts ----------------------------------------------

using namespace user;

Surface *WindowSurface(HWND window) {
    Window *w = Live(window);
    return w && !w->staged ? &w->surface : nullptr;
}

UINT WindowClassStyle(HWND window) {
    Window *w = Live(window);
    return w && w->cls ? w->cls->style : 0;
}

bool IsLiveWindow(HWND window) { return Live(window) != nullptr; }

// --- Control interface --------------------------------------------------------------

int LiveWindowCount() {
    int n = 0;
    for (auto &w : AllWindows())
        if (w->alive && w->counted) ++n;
    return n;
}

void EndProcess() {
    ForgetProcessWindows();
    ForgetProcessQueue();
    ForgetCallbacks();
    ForgetInputWindow(nullptr);
    ForgetHotkeys(nullptr, true);
}

void SetForeground(HWND window) {
    activeWindow = window;
}

HWND StageWindow(const WindowSpec &wanted) {
    auto w = std::make_unique<Window>();
    w->staged = true;
    w->className = wanted.className;
    w->title = wanted.title;
    w->style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | (wanted.visible ? WS_VISIBLE : 0);
    w->stagedShowCmd = wanted.showCmd;
    if (wanted.showCmd == SW_SHOWMINIMIZED || wanted.showCmd == SW_MINIMIZE ||
        wanted.showCmd == SW_SHOWMINNOACTIVE || wanted.showCmd == SW_FORCEMINIMIZE)
        w->style |= WS_MINIMIZE;
    if (wanted.showCmd == SW_SHOWMAXIMIZED) w->style |= WS_MAXIMIZE;
    w->rect = wanted.rect;
    w->normal = wanted.rect;
    HWND h = NewWindow(std::move(w));
    ZInsertTop(h);
    return h;
}

void DestroyStagedWindow(HWND window) {
    Window *w = Live(window);
    if (!w || !w->staged) return;
    w->alive = false;
    ForgetHungWindow(window);
    ZRemove(window);
    if (activeWindow == window) activeWindow = nullptr;
}

void SetCaptionBytes(HWND window, const std::vector<char> &bytes) {
    Window *w = Live(window);
    if (!w) return;
    // The text ends at the first NUL, or with the bytes.
    auto end = std::find(bytes.begin(), bytes.end(), '\0');
    w->title.assign(bytes.begin(), end);
}

RECT WindowRectOf(HWND window) {
    Window *w = Live(window);
    return w ? ScreenRectOf(*w) : RECT{0, 0, 0, 0};
}

std::vector<HWND> TopLevelWindows() { return ZOrder(); }

void SetEnumerationHook(std::function<void(int index, HWND window)> hook) { enumerationHook = std::move(hook); }

const std::vector<MoveRecord> &WindowMoves() { return moves; }
void ClearWindowMoves() { moves.clear(); }

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// --- Window classes -------------------------------------------------------------------

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc) {
    if (!wc || !wc->lpszClassName) {
        SetLastErrorValue(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = IS_INTRESOURCE(wc->lpszClassName)
                           ? "#" + std::to_string((ULONG_PTR)wc->lpszClassName)
                           : std::string(wc->lpszClassName);
    if (ShouldFail("RegisterClassA:" + name) || ShouldFail("RegisterClassA")) {
        SetLastErrorValue(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (name.empty() || FindClass(wc->lpszClassName)) {
        SetLastErrorValue(name.empty() ? ERROR_INVALID_PARAMETER : ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->atom = nextAtom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = std::max(0, wc->cbClsExtra);
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->extra.assign(size_t(c->clsExtra), 0);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    c->menuName = wc->lpszMenuName;
    ATOM atom = c->atom;
    Classes().push_back(std::move(c));
    return atom;
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wcx) {
    if (!wcx || wcx->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastErrorValue(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSA wc = {wcx->style, wcx->lpfnWndProc, wcx->cbClsExtra, wcx->cbWndExtra, wcx->hInstance,
                    wcx->hIcon, wcx->hCursor, wcx->hbrBackground, wcx->lpszMenuName, wcx->lpszClassName};
    ATOM atom = RegisterClassA(&wc);
    if (atom) FindClass(MAKEINTATOM(atom))->iconSmall = wcx->hIconSm;
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    (void)instance;
    WindowClass *c = FindClass(className);
    if (!c) {
        SetLastErrorValue(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->windows > 0) {
        SetLastErrorValue(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    c->registered = false;
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    (void)instance;
    WindowClass *c = FindClass(className);
    if (!c || !wc) {
        SetLastErrorValue(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName = c->menuName;
    wc->lpszClassName = className;
    return c->atom;
}

namespace {

template <typename H> H HandleFromLong(ULONG_PTR value) { return reinterpret_cast<H>(value); }

// The value of a class field, and with `set` its replacement. Handles travel
// through the 32-bit forms unharmed because every handle of the layer fits in
// 32 bits.
bool ClassField(WindowClass *c, int index, ULONG_PTR *value, bool set, bool wide) {
    ULONG_PTR v = *value;
    auto swap = [&](auto &field) {
        using T = std::remove_reference_t<decltype(field)>;
        ULONG_PTR old = (ULONG_PTR)field;
        if (set) field = (T)v;
        *value = old;
    };
    switch (index) {
    case GCL_HBRBACKGROUND: {
        ULONG_PTR old = (ULONG_PTR)c->background;
        if (set) c->background = HandleFromLong<HBRUSH>(v);
        *value = old;
        return true;
    }
    case GCL_HCURSOR: {
        ULONG_PTR old = (ULONG_PTR)c->cursor;
        if (set) c->cursor = HandleFromLong<HCURSOR>(v);
        *value = old;
        return true;
    }
    case GCL_HICON: {
        ULONG_PTR old = (ULONG_PTR)c->icon;
        if (set) c->icon = HandleFromLong<HICON>(v);
        *value = old;
        return true;
    }
    case GCL_HICONSM: {
        ULONG_PTR old = (ULONG_PTR)c->iconSmall;
        if (set) c->iconSmall = HandleFromLong<HICON>(v);
        *value = old;
        return true;
    }
    case GCL_HMODULE: {
        ULONG_PTR old = (ULONG_PTR)c->instance;
        if (set) c->instance = HandleFromLong<HINSTANCE>(v);
        *value = old;
        return true;
    }
    case GCL_WNDPROC: {
        if (!wide && set) return false;   // a pointer does not fit a LONG here
        ULONG_PTR old = (ULONG_PTR)c->proc;
        if (set) c->proc = reinterpret_cast<WNDPROC>(v);
        *value = old;
        return true;
    }
    case GCL_MENUNAME: {
        ULONG_PTR old = (ULONG_PTR)c->menuName;
        if (set) c->menuName = reinterpret_cast<LPCSTR>(v);
        *value = old;
        return true;
    }
    case GCL_STYLE: swap(c->style); return true;
    case GCL_CBWNDEXTRA: swap(c->wndExtra); return true;
    case GCL_CBCLSEXTRA: swap(c->clsExtra); return true;
    case GCW_ATOM: *value = c->atom; return !set;
    default:
        break;
    }
    size_t size = wide ? sizeof(LONG_PTR) : sizeof(LONG);
    if (index < 0 || size_t(index) + size > c->extra.size()) return false;
    ULONG_PTR old = 0;
    std::memcpy(&old, &c->extra[size_t(index)], size);
    if (!wide) old = (ULONG_PTR)(LONG_PTR)(LONG)(DWORD)old;
    if (set) std::memcpy(&c->extra[size_t(index)], &v, size);
    *value = old;
    return true;
}

WindowClass *ClassOfWindow(HWND window) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w->cls;
}

}  // namespace

DWORD WINAPI SetClassLongA(HWND window, int index, LONG value) {
    WindowClass *c = ClassOfWindow(window);
    ULONG_PTR v = (ULONG_PTR)(DWORD)value;
    if (!c || !ClassField(c, index, &v, true, false)) return 0;
    return (DWORD)v;
}

DWORD WINAPI GetClassLongA(HWND window, int index) {
    WindowClass *c = ClassOfWindow(window);
    ULONG_PTR v = 0;
    if (!c || !ClassField(c, index, &v, false, false)) return 0;
    return (DWORD)v;
}

ULONG_PTR WINAPI SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
    WindowClass *c = ClassOfWindow(window);
    ULONG_PTR v = (ULONG_PTR)value;
    if (!c || !ClassField(c, index, &v, true, true)) return 0;
    return v;
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND window, int index) {
    WindowClass *c = ClassOfWindow(window);
    ULONG_PTR v = 0;
    if (!c || !ClassField(c, index, &v, false, true)) return 0;
    return v;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount) {
    Window *w = Readable(window, "GetClassNameA");
    if (!w) {
        // Wine's error for a window that is gone; the buffer stays as it was.
        SetLastErrorValue(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!className || maxCount <= 0) return 0;
    int n = 0;
    CopyText(w->cls ? w->cls->name : w->className, className, maxCount, &n);
    return n;
}

// --- Creation and destruction -------------------------------------------------------------

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    WindowClass *c = FindClass(className);
    std::string name = c ? c->name : (className && !IS_INTRESOURCE(className) ? className : "");
    if (ShouldFail("CreateWindowExA:" + name) || ShouldFail("CreateWindowExA")) {
        SetLastErrorValue(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!c) {
        SetLastErrorValue(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    Window *parentWindow = parent && parent != HWND_DESKTOP ? Live(parent) : nullptr;
    if (parent && !parentWindow && parent != GetDesktopWindow()) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (child && !parentWindow) {
        SetLastErrorValue(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // An owner is always a top-level window.
    while (!child && parentWindow && (parentWindow->style & WS_CHILD)) parentWindow = Live(parentWindow->parent);

    // A window owned by a topmost window is topmost itself (Wine).
    if (!child && parentWindow && (parentWindow->exStyle & WS_EX_TOPMOST)) exStyle |= WS_EX_TOPMOST;
    bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    if (overlapped) {
        // Overlapped windows always have a caption and border.
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
        exStyle |= WS_EX_WINDOWEDGE;
    }
    if (overlapped) {
        RECT work = WorkArea();
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) {
            // Wine: three quarters of the work area (480 x 345 on 640 x 480).
            width = (work.right - work.left) * 3 / 4;
            height = (work.bottom - work.top) * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    width = std::max(0, std::min(width, 32767));
    height = std::max(0, std::min(height, 32767));

    auto owned = std::make_unique<Window>();
    Window *w = owned.get();
    w->cls = c;
    w->title = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = child ? parentWindow->handle : nullptr;
    w->owner = !child && parentWindow ? parentWindow->handle : nullptr;
    w->instance = instance;
    w->id = (LONG_PTR)menu;
    w->proc = c->proc;
    w->extra.assign(size_t(c->wndExtra), 0);
    w->counted = true;
    w->needSize = overlapped;
    HWND h = NewWindow(std::move(owned));
    ++c->windows;
    if (child) parentWindow->children.push_back(h);
    else ZInsertTop(h);

    // Windows with a sizing frame or a caption of their own are held to the
    // minimum tracking size (WM_GETMINMAXINFO): SM_CXMINTRACK x SM_CYMINTRACK
    // (116 x 27) with a caption, twice the frame without.
    if ((style & WS_THICKFRAME) || overlapped) {
        Insets in = FrameInsets(style, exStyle);
        MINMAXINFO info = {};
        bool caption = (style & WS_CAPTION) == WS_CAPTION;
        info.ptMinTrackSize = {caption ? GetSystemMetrics(SM_CXMINTRACK) : in.left + in.right,
                               caption ? GetSystemMetrics(SM_CYMINTRACK) : in.left + in.right};
        info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        info.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        Send(h, WM_GETMINMAXINFO, 0, (LPARAM)&info);
        if (!Live(h)) return nullptr;
        width = std::max(width, int(info.ptMinTrackSize.x));
        height = std::max(height, int(info.ptMinTrackSize.y));
    }
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    w->rect = {x, y, x + width, y + height};
    w->normal = w->rect;
    ResizeSurface(*w);

    CREATESTRUCTA cs = {param, instance, menu, child ? w->parent : w->owner, height, width, y, x,
                        (LONG)style, windowName, className, exStyle};
    // Wine's order: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then WM_SIZE and
    // WM_MOVE except for overlapped windows, which get them at their first show.
    if (!Send(h, WM_NCCREATE, 0, (LPARAM)&cs)) {
        if (Live(h)) {
            FinishDestroy(h);
        }
        return nullptr;
    }
    if (!Live(h)) return nullptr;
    RECT calc = w->rect;
    Send(h, WM_NCCALCSIZE, FALSE, (LPARAM)&calc);
    if (!Live(h)) return nullptr;
    if (Send(h, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!Live(h)) return nullptr;
    if (!w->needSize) {
        SendSize(*w);
        if (!Live(h)) return nullptr;
        SendMove(*w);
        if (!Live(h)) return nullptr;
    }
    if (style & WS_VISIBLE) {
        ShowWindow(h, SW_SHOW);
        if (!Live(h)) return nullptr;
    }
    return h;
}

BOOL WINAPI DestroyWindow(HWND window) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->staged) {
        // Another process's window.
        SetLastErrorValue(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Wine's order: hide (without WM_SHOWWINDOW), destroy the owned windows,
    // give up activation, WM_DESTROY to the window then its children, and
    // WM_NCDESTROY to the children then the window.
    if (w->style & WS_VISIBLE) {
        PositionWindow(window, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    std::vector<HWND> owned;
    for (HWND h : ZOrder()) {
        Window *o = Live(h);
        if (o && o->owner == window) owned.push_back(h);
    }
    for (HWND h : owned)
        if (Live(h)) DestroyWindow(h);
    if (activeWindow == window) ActivateNext(window);
    if (activeWindow == window) activeWindow = nullptr;
    SendDestroy(window);
    FinishDestroy(window);
    return TRUE;
}

// --- State and placement ------------------------------------------------------------------------

BOOL WINAPI ShowWindow(HWND window, int command) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (w->staged) {
        switch (command) {
        case SW_HIDE: w->style &= ~WS_VISIBLE; break;
        case SW_MINIMIZE: case SW_SHOWMINIMIZED: case SW_SHOWMINNOACTIVE: case SW_FORCEMINIMIZE:
            if (!(w->style & WS_MINIMIZE)) {
                if (!(w->style & WS_MAXIMIZE)) w->normal = w->rect;
                w->rect = MinimizedRect();
            }
            w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE | WS_VISIBLE;
            w->stagedShowCmd = SW_SHOWMINIMIZED;
            break;
        case SW_MAXIMIZE:
            if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE | WS_VISIBLE;
            w->rect = MaximizedRect(*w);
            w->stagedShowCmd = SW_SHOWMAXIMIZED;
            break;
        case SW_RESTORE: case SW_SHOWNORMAL:
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) w->rect = w->normal;
            w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | WS_VISIBLE;
            w->stagedShowCmd = SW_SHOWNORMAL;
            break;
        default: w->style |= WS_VISIBLE; break;
        }
        if (!(w->style & WS_VISIBLE) && activeWindow == window) activeWindow = nullptr;
        return wasVisible;
    }
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    bool maximized = (w->style & WS_MAXIMIZE) != 0;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        Send(window, WM_SHOWWINDOW, FALSE, 0);
        if (!Live(window)) return wasVisible;
        PositionWindow(window, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        if (!minimized) ChangeState(*w, WS_MINIMIZE, false);
        return wasVisible;
    case SW_MAXIMIZE:
        if (!maximized) ChangeState(*w, WS_MAXIMIZE, true);
        else if (!wasVisible) ShowWindow(window, SW_SHOW);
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
    if (wasVisible) return TRUE;
    // SW_SHOW, SW_SHOWNA and a restore of a normal hidden window.
    Send(window, WM_SHOWWINDOW, TRUE, 0);
    if (!Live(window)) return wasVisible;
    UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    if (command == SW_SHOWNA || command == SW_SHOWNOACTIVATE || command == SW_SHOWMINNOACTIVE)
        flags |= SWP_NOACTIVATE;
    PositionWindow(window, HWND_TOP, 0, 0, 0, 0, flags);
    if (Window *again = Live(window)) {
        if (again->needSize) {
            SendSize(*again);
            if (Live(window)) SendMove(*again);
        }
    }
    return wasVisible;
}

BOOL WINAPI IsWindow(HWND window) { return Live(window) != nullptr; }

BOOL WINAPI IsWindowVisible(HWND window) {
    Window *w = Readable(window, "IsWindowVisible");
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Visible(*w);
}

BOOL WINAPI IsIconic(HWND window) {
    Window *w = Live(window);
    return w && (w->style & WS_MINIMIZE);
}

BOOL WINAPI IsZoomed(HWND window) {
    Window *w = Live(window);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL WINAPI IsWindowEnabled(HWND window) {
    Window *w = Live(window);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
    Window *w = Live(window);
    if (!w) return FALSE;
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

BOOL WINAPI IsChild(HWND parent, HWND window) {
    Window *w = Live(window);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = Live(w->parent);
    }
    return FALSE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    if (window == GetDesktopWindow()) {
        if (rect) *rect = {0, 0, ScreenWidth(), ScreenHeight()};
        return TRUE;
    }
    Window *w = Readable(window, "GetWindowRect");
    if (!w || !rect) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ScreenRectOf(*w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
    if (window == GetDesktopWindow()) {
        if (rect) *rect = {0, 0, ScreenWidth(), ScreenHeight()};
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

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    Window *w = Live(window);
    if (!w || !point) return FALSE;
    POINT o = ClientOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    Window *w = Live(window);
    if (!w || !point) return FALSE;
    POINT o = ClientOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a = {0, 0}, b = {0, 0};
    if (from && !ClientToScreen(from, &a)) return 0;
    if (to && !ClientToScreen(to, &b)) return 0;
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG((WORD)(SHORT)dx, (WORD)(SHORT)dy);
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    Insets in = FrameInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags) {
    Record(window, x, y, flags);
    if (QueueOrWait(window, insertAfter, x, y, width, height, flags)) return TRUE;
    return PositionWindow(window, insertAfter, x, y, width, height, flags);
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
    Record(window, x, y, flags);
    if (QueueOrWait(window, nullptr, x, y, width, height, flags)) return TRUE;
    return PositionWindow(window, nullptr, x, y, width, height, flags);
}

BOOL WINAPI BringWindowToTop(HWND window) {
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (QueueOrWait(window, HWND_TOP, 0, 0, 0, 0, flags)) return TRUE;
    return PositionWindow(window, HWND_TOP, 0, 0, 0, 0, flags);
}

BOOL WINAPI GetWindowPlacement(HWND window, WINDOWPLACEMENT *placement) {
    Window *w = Readable(window, "GetWindowPlacement");
    if (!w || !placement) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = (w->style & WS_MINIMIZE) && w->restoreMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    // Wine reports SW_SHOWNORMAL for hidden windows too.
    if (w->staged) placement->showCmd = UINT(w->stagedShowCmd);
    else if (w->style & WS_MINIMIZE) placement->showCmd = SW_SHOWMINIMIZED;
    else if (w->style & WS_MAXIMIZE) placement->showCmd = SW_SHOWMAXIMIZED;
    else placement->showCmd = SW_SHOWNORMAL;
    placement->ptMinPosition = (w->style & WS_MINIMIZE) ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal : w->rect;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND window, const WINDOWPLACEMENT *placement) {
    Window *w = Live(window);
    if (!w || !placement) return FALSE;
    w->normal = placement->rcNormalPosition;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        const RECT &r = placement->rcNormalPosition;
        PositionWindow(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, int(placement->showCmd));
    return TRUE;
}

// --- Window longs ---------------------------------------------------------------------------------

namespace {

bool WindowField(Window *w, int index, LONG_PTR *value, bool set, bool wide) {
    LONG_PTR v = *value;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
        old = (LONG_PTR)(LONG)w->style;
        if (set) w->style = (DWORD)v;
        break;
    case GWL_EXSTYLE:
        old = (LONG_PTR)(LONG)w->exStyle;
        // WS_EX_TOPMOST changes only through SetWindowPos.
        if (set) w->exStyle = ((DWORD)v & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
        break;
    case GWLP_USERDATA:
        old = w->userData;
        if (set) w->userData = wide ? v : (LONG_PTR)(LONG)v;
        break;
    case GWLP_ID:
        old = w->id;
        if (set) w->id = v;
        break;
    case GWLP_HINSTANCE:
        old = (LONG_PTR)w->instance;
        if (set) w->instance = reinterpret_cast<HINSTANCE>(v);
        break;
    case GWLP_HWNDPARENT:
        old = (LONG_PTR)((w->style & WS_CHILD) ? w->parent : w->owner);
        if (set && !(w->style & WS_CHILD)) w->owner = reinterpret_cast<HWND>(v);
        break;
    case GWLP_WNDPROC:
        if (!wide && set) return false;
        old = (LONG_PTR)w->proc;
        if (set) w->proc = reinterpret_cast<WNDPROC>(v);
        break;
    default: {
        size_t size = wide ? sizeof(LONG_PTR) : sizeof(LONG);
        if (index < 0 || size_t(index) + size > w->extra.size()) return false;
        if (wide) {
            std::memcpy(&old, &w->extra[size_t(index)], size);
        } else {
            LONG l = 0;
            std::memcpy(&l, &w->extra[size_t(index)], size);
            old = l;
        }
        if (set) {
            if (wide) {
                std::memcpy(&w->extra[size_t(index)], &v, size);
            } else {
                LONG l = (LONG)v;
                std::memcpy(&w->extra[size_t(index)], &l, size);
            }
        }
        break;
    }
    }
    *value = old;
    return true;
}

LONG_PTR WindowLong(HWND window, int index, LONG_PTR value, bool set, bool wide) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR v = value;
    if (!WindowField(w, index, &v, set, wide)) {
        SetLastErrorValue(1413);   // ERROR_INVALID_INDEX
        return 0;
    }
    return v;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND window, int index) { return (LONG)WindowLong(window, index, 0, false, false); }
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
    return (LONG)WindowLong(window, index, value, true, false);
}
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) { return WindowLong(window, index, 0, false, true); }
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return WindowLong(window, index, value, true, true);
}

// --- Relations and lookup ----------------------------------------------------------------------------

HWND WINAPI GetParent(HWND window) {
    Window *w = Live(window);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

HWND WINAPI GetWindow(HWND window, UINT relation) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto &z = ZOrder();
    auto it = std::find(z.begin(), z.end(), window);
    switch (relation) {
    case GW_OWNER: return (w->style & WS_CHILD) ? nullptr : w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDFIRST: return IsTopLevel(*w) && !z.empty() ? z.front() : nullptr;
    case GW_HWNDLAST: return IsTopLevel(*w) && !z.empty() ? z.back() : nullptr;
    case GW_HWNDNEXT: return it != z.end() && it + 1 != z.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != z.end() && it != z.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND window) {
    if (!window) return ZOrder().empty() ? nullptr : ZOrder().front();
    Window *w = Live(window);
    return w && !w->children.empty() ? w->children.front() : nullptr;
}

HWND WINAPI GetDesktopWindow(void) {
    if (!desktopWindow) desktopWindow = NewHandle<HWND>();
    return desktopWindow;
}

// Win32 takes a snapshot of the top-level windows first: windows made during
// the enumeration are not delivered, destroyed ones are skipped.
BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    if (!callback) return FALSE;
    std::vector<HWND> snapshot = ZOrder();
    int delivered = 0;
    for (HWND h : snapshot) {
        if (!Live(h)) continue;
        BOOL more = callback(h, lParam);
        if (enumerationHook) enumerationHook(delivered, h);
        ++delivered;
        if (!more) return FALSE;
    }
    return TRUE;
}

// Both names compare whole and without regard to case (measured under Wine);
// a null name matches anything, "" only an empty title.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (HWND h : ZOrder()) {
        Window *w = Live(h);
        if (!w) continue;
        if (className) {
            if (IS_INTRESOURCE(className)) {
                if (!w->cls || w->cls->atom != (ATOM)(ULONG_PTR)className) continue;
            } else if (!SameName(w->cls ? w->cls->name : w->className, className)) {
                continue;
            }
        }
        if (windowName && !SameName(w->title, windowName)) continue;
        return h;
    }
    return nullptr;
}

HWND WINAPI WindowFromPoint(POINT point) {
    for (HWND h : ZOrder()) {
        Window *w = Live(h);
        if (!w || !Visible(*w) || !PtInRect(&w->rect, point)) continue;
        // The deepest visible child under the point.
        for (;;) {
            HWND found = nullptr;
            for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
                Window *c = Live(*it);
                if (!c || !Visible(*c)) continue;
                RECT r = ScreenRectOf(*c);
                if (PtInRect(&r, point)) {
                    found = *it;
                    break;
                }
            }
            if (!found) return w->handle;
            w = Live(found);
        }
    }
    return nullptr;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    Window *w = Live(window);
    if (!w) {
        if (processId) *processId = 0;
        return 0;
    }
    // Staged windows belong to other processes, one each.
    DWORD pid = w->staged ? DWORD(0x1000 + ((ULONG_PTR)window >> 2)) : GetCurrentProcessId();
    if (processId) *processId = pid;
    return w->staged ? pid + 1 : GetCurrentThreadId();
}

// --- Text -------------------------------------------------------------------------------------------------

int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount) {
    Window *w = Readable(window, "GetWindowTextA");
    if (!w) {
        // Wine empties the buffer of a failed call.
        if (text && maxCount > 0) text[0] = 0;
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!text || maxCount <= 0) return 0;
    if (w->staged) {
        int n = 0;
        CopyText(w->title, text, maxCount, &n);
        return n;
    }
    return (int)Send(window, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)text);
}

int WINAPI GetWindowTextLengthA(HWND window) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->staged) return int(w->title.size());
    return (int)Send(window, WM_GETTEXTLENGTH, 0, 0);
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->staged) {
        w->title = text ? text : "";
        return TRUE;
    }
    return (BOOL)Send(window, WM_SETTEXT, 0, (LPARAM)text);
}

namespace simwin {
namespace user {

// DefWindowProc's text messages.
LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = Live(window);
    if (!w) return 0;
    switch (message) {
    case WM_GETTEXT: {
        int max = (int)wParam;
        LPSTR buffer = (LPSTR)lParam;
        if (!buffer || max <= 0) return 0;
        int n = 0;
        CopyText(w->title, buffer, max, &n);
        return n;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)w->title.size();
    case WM_SETTEXT:
        w->title = lParam && !IS_INTRESOURCE((LPCSTR)lParam) ? (LPCSTR)lParam : "";
        return TRUE;
    default: return 0;
    }
}

// DefWindowProc's WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE for what changed.
void DefaultPosChanged(HWND window, const WINDOWPOS *pos) {
    Window *w = Live(window);
    if (!w || !pos) return;
    if (!(pos->flags & NoClientMove)) SendMove(*w);
    if ((w = Live(window)) && !(pos->flags & NoClientSize)) SendSize(*w);
}

// Focus as SetFocus moves it.
HWND MoveFocus(HWND window) {
    HWND old = focusWindow;
    Window *w = window ? Live(window) : nullptr;
    if (window && !w) return nullptr;
    // A disabled window, or one in a disabled top-level window, refuses the
    // focus (measured under Wine).
    for (Window *p = w; p; p = (p->style & WS_CHILD) ? Live(p->parent) : nullptr)
        if (p->style & WS_DISABLED) return nullptr;
    if (window == old) return old;
    if (w) {
        HWND top = TopLevelOf(window);
        if (top && top != activeWindow) Activate(top, false);
        if (!Live(window)) return nullptr;
        old = focusWindow;
        if (focusWindow == window) return old;
    }
    focusWindow = window;
    if (Window *o = Live(old)) {
        if (!o->staged) Send(old, WM_KILLFOCUS, (WPARAM)window, 0);
    }
    if (w && Live(window) && focusWindow == window && !w->staged) Send(window, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND Focus() { return focusWindow; }

}  // namespace user
}  // namespace simwin

// --- Activation and focus ----------------------------------------------------------------------------------

HWND WINAPI GetForegroundWindow(void) { return Live(activeWindow) ? activeWindow : nullptr; }

// Wine makes the window the foreground window without raising it.
BOOL WINAPI SetForegroundWindow(HWND window) {
    if (!Live(window)) return FALSE;
    Activate(window, false);
    return TRUE;
}

HWND WINAPI GetActiveWindow(void) {
    Window *w = Live(activeWindow);
    return w && !w->staged ? activeWindow : nullptr;
}

HWND WINAPI SetActiveWindow(HWND window) {
    HWND old = GetActiveWindow();
    if (!Live(window)) return nullptr;
    Activate(window, false);
    return old;
}

HWND WINAPI GetFocus(void) { return Live(simwin::user::Focus()) ? simwin::user::Focus() : nullptr; }
HWND WINAPI SetFocus(HWND window) { return simwin::user::MoveFocus(window); }
