// Windows: creation and destruction in Win32's message order, the z-order,
// ownership and relations, window longs, text and lookup.
//
// The message orders and rules here were measured with the conformance
// programs under Wine 8 (640 x 480 virtual desktop).
#include "user_private.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace simwin {
namespace user {

namespace {

// Keeps the simulated window records and carries out the Win32 calls that make, destroy, relate,
// find and name them. AllWindows() owns a record, WindowMap() finds it by handle, and ZOrder()
// lists it if it is top-level, its parent's children if it is not. CreateWindowExA enters the
// record before it sends the creation messages; DestroyWindow sends the destruction messages
// before the record is marked dead. A handler may destroy the window during a message, so
// CreateWindowExA asks Live() again after each step. Staged windows stand for other programs'
// windows, and their text is read from the record without a message.
std::unordered_map<HWND, Window *> &WindowMap()
{
    // A static inside the function is built at its first use, so code that runs during static
    // initialization can already call this.
    static std::unordered_map<HWND, Window *> map;
    return map;
}

HWND desktopWindow = nullptr;

// The map holds raw pointers into AllWindows() and the z-order holds handles that are looked up in
// the map, so the three have to be emptied together.
const ResetStep resetWindows([] {
    AllWindows().clear();
    WindowMap().clear();
    ZOrder().clear();
});

}  // namespace

// Windows are never freed: a destroyed handle keeps naming a dead record, so
// every call on it fails harmlessly, and handles are never reused.
std::vector<std::unique_ptr<Window>> &AllWindows()
{
    static std::vector<std::unique_ptr<Window>> windows;
    return windows;
}

// Popup and overlapped windows both count; only WS_CHILD decides.
bool IsTopLevel(const Window &w)
{
    return !(w.style & WS_CHILD);
}

// Does nothing for a handle that is not in the order, so the insert functions can call it for new
// and for present windows alike.
void ZRemove(HWND h)
{
    auto &z = ZOrder();
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
}

// Length of the topmost band, which is also the index of the first ordinary window. The count
// stops at the first window without WS_EX_TOPMOST, so it is right only while the topmost windows
// stand together at the front; the ZInsert functions keep them so.
size_t TopmostCount()
{
    size_t n = 0;
    for (HWND h : ZOrder()) {
        Window *w = Live(h);
        if (w && (w->exStyle & WS_EX_TOPMOST))
            ++n;
        else
            break;
    }
    return n;
}

// For the order T1, T2, A, B with two topmost windows, A is at the top of its band because z[2] is
// A, and T2 is not because z[0] is T1. The size test covers an order that has no ordinary window.
bool AtTopOfBand(HWND h)
{
    auto &z = ZOrder();
    Window *w = Any(h);
    size_t top = (w->exStyle & WS_EX_TOPMOST) ? 0 : TopmostCount();
    return top < z.size() && z[top] == h;
}

// The band is read from the record's exStyle, so WS_EX_TOPMOST must be set or cleared before this
// is called.
void ZInsertTop(HWND h)
{
    // Taking the window out first avoids a second entry and keeps it from being counted by
    // TopmostCount() below.
    ZRemove(h);
    Window *w = Any(h);
    auto &z = ZOrder();
    size_t at = (w->exStyle & WS_EX_TOPMOST) ? 0 : TopmostCount();
    z.insert(z.begin() + at, h);
}

// The bottom of the topmost band is just above the first ordinary window; the bottom for an
// ordinary window is the end of the whole order.
void ZInsertBottom(HWND h)
{
    ZRemove(h);
    Window *w = Any(h);
    auto &z = ZOrder();
    if (w->exStyle & WS_EX_TOPMOST)
        z.insert(z.begin() + TopmostCount(), h);
    else
        z.push_back(h);
}

// With T1, T2, A, B, putting B after T1 asks for index 1, but the band of two raises it to 2 and
// gives T1, T2, B, A. Putting T1 after A asks for index 2 once T1 is out, and the remaining band
// of one lowers it to 1: T2, T1, A, B.
void ZInsertAfter(HWND h, HWND after)
{
    auto &z = ZOrder();
    auto it = std::find(z.begin(), z.end(), after);
    // Tested before the window is taken out: with an unknown or identical neighbour the order
    // stays as it was and the window is not lost from it.
    if (it == z.end() || after == h)
        return;
    ZRemove(h);
    // The removal may have shifted the neighbour by one place, and it invalidates the earlier
    // iterator, so the search is made again.
    it = std::find(z.begin(), z.end(), after);
    size_t at = size_t(it - z.begin()) + 1;
    // Keep the bands apart: a window never goes above a topmost band it is
    // not in, nor below the topmost band when it is in it.
    size_t band = TopmostCount();
    Window *w = Any(h);
    if (w->exStyle & WS_EX_TOPMOST)
        at = std::min(at, band);
    else
        at = std::max(at, band);
    z.insert(z.begin() + at, h);
}

// Sends WM_DESTROY from the parent down. The windows stay alive throughout; FinishDestroy then
// ends them from the children up.
void SendDestroy(HWND h)
{
    Send(h, WM_DESTROY, 0, 0);
    // The handler of WM_DESTROY may have ended the window itself, and then its children are not
    // visited.
    Window *w = Live(h);
    if (!w)
        return;
    // A copy, because handlers can destroy children and so change the list during the loop.
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (Live(c))
            SendDestroy(c);
}

// Ends the children first, then removes each trace of the window from timers, queue, input,
// hotkeys, device contexts and dialogs. It can be called without SendDestroy, as CreateWindowExA
// does when WM_NCCREATE is refused.
void FinishDestroy(HWND h)
{
    Window *w = Any(h);
    // Each child's own FinishDestroy erases it from w->children, so the loop needs a copy.
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (Live(c))
            FinishDestroy(c);
    // Sent while the record is still alive, so that Live() finds the window from inside the
    // handler.
    Send(h, WM_NCDESTROY, 0, 0);
    KillWindowTimers(h);
    PurgeMessages(h);
    ForgetInputWindow(h);
    ForgetHotkeys(h, false);
    ReleaseWindowDCs(h);
    ForgetDialog(h);
    if (focusWindow == h)
        focusWindow = nullptr;
    if (activeWindow == h)
        activeWindow = nullptr;
    w->alive = false;
    // Balances the increment in CreateWindowExA; a record without a class has no count to lower.
    if (w->cls)
        --w->cls->windows;
    ZRemove(h);
    // Any() and not Live(), so that the entry is removed from a dead parent's list as well.
    if (Window *parent = Any(w->parent)) {
        auto &siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), h), siblings.end());
    }
    // The record itself stays for late calls with the old handle, but its pixels are no longer
    // needed.
    w->surface = Surface();
}

// Takes over the record and returns its handle. A handle passed in `reused` is taken only if no
// live window has it; its map entry then points to the new record, while the dead one remains in
// AllWindows().
HWND NewWindow(std::unique_ptr<Window> w, HWND reused)
{
    w->handle = reused != nullptr && !Live(reused) ? reused : NewHandle<HWND>();
    HWND h = w->handle;
    WindowMap()[h] = w.get();
    AllWindows().push_back(std::move(w));
    return h;
}

// Needs a buffer and a maxCount of at least 1, which the callers check. A text of 10 characters
// with maxCount 4 gives 3 characters and the terminator, and `copied` becomes 3.
void CopyText(const std::string &text, LPSTR buffer, int maxCount, int *copied)
{
    int n = std::min<int>(int(text.size()), maxCount - 1);
    std::memcpy(buffer, text.data(), size_t(n));
    buffer[n] = 0;
    *copied = n;
}

// The usual way from a handle to a record: null for unknown and for destroyed windows. A lookup is
// not passive for a staged window.
Window *Live(HWND handle)
{
    auto it = WindowMap().find(handle);
    if (it == WindowMap().end() || !it->second->alive)
        return nullptr;
    // Moves of a staged window that have come due are carried out before the caller sees the
    // record, so it does not read an outdated position.
    if (it->second->staged)
        LandDueMoves(handle);
    return it->second;
}

// A window a test made one of the reading calls fail for looks destroyed to
// that call: the window might have gone between enumeration and the read.
Window *Readable(HWND handle, Op operation)
{
    // Counted before the lookup, so a read of a dead handle counts too.
    CountRead(operation);
    Window *w = Live(handle);
    if (!w)
        return nullptr;
    // The failure is chosen by class name; a record without a class structure carries the name
    // itself.
    const std::string &name = w->cls ? w->cls->name : w->className;
    if (ShouldFail(operation, name))
        return nullptr;
    return w;
}

// Finds dead records too, which teardown and the z-order code need; callers that want a usable
// window take Live().
Window *Any(HWND handle)
{
    auto it = WindowMap().find(handle);
    return it == WindowMap().end() ? nullptr : it->second;
}

std::vector<HWND> &ZOrder()
{
    static std::vector<HWND> z;
    return z;
}

// A child shows only if each ancestor up to the top-level window has WS_VISIBLE; a hidden or dead
// parent hides it.
bool Visible(const Window &w)
{
    if (!(w.style & WS_VISIBLE))
        return false;
    if (w.style & WS_CHILD) {
        Window *parent = Live(w.parent);
        return parent && Visible(*parent);
    }
    return true;
}

// Climbs the parents until one is not a child. A dead link on the way gives null.
HWND TopLevelOf(HWND h)
{
    Window *w = Live(h);
    while (w && (w->style & WS_CHILD))
        w = Live(w->parent);
    return w ? w->handle : nullptr;
}

LRESULT Send(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(h, message, wParam, lParam);
}

// Ends the program's own windows at once, without WM_DESTROY or WM_NCDESTROY, as no code of the
// program is to run any more. Staged windows stay, since they belong to others.
void ForgetProcessWindows()
{
    for (auto &w : AllWindows()) {
        if (!w->alive || w->staged)
            continue;
        w->alive = false;
        ZRemove(w->handle);
        ReleaseWindowDCs(w->handle);
        w->surface = Surface();
    }
    for (auto &c : Classes())
        c->registered = false;
    // The active window may be a staged one that lives on, so it is cleared only if it is dead;
    // the focus is dropped in either case.
    if (!Live(activeWindow))
        activeWindow = nullptr;
    focusWindow = nullptr;
}

// DefWindowProc's text messages.
LRESULT DefaultText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window *w = Live(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_GETTEXT: {
        int max = (int)wParam;
        LPSTR buffer = (LPSTR)lParam;
        if (!buffer || max <= 0)
            return 0;
        int n = 0;
        CopyText(w->title, buffer, max, &n);
        return n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)w->title.size();
    case WM_SETTEXT:
        // A null pointer or a resource number in place of a string sets an empty title.
        w->title = lParam && !IS_INTRESOURCE((LPCSTR)lParam) ? (LPCSTR)lParam : "";
        // The UTF-16 caption is out of date now; with the flag left set, GetWindowTextW would go
        // on returning it.
        w->wideCaption = false;
        return TRUE;
    default:
        return 0;
    }
}

}  // namespace user

using namespace user;

Surface *WindowSurface(HWND window)
{
    Window *w = Live(window);
    return w && !w->staged ? &w->surface : nullptr;
}

bool IsLiveWindow(HWND window)
{
    return Live(window) != nullptr;
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// --- Creation and destruction -------------------------------------------------------------

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param)
{
    WindowClass *c = FindClass(className);
    // An unregistered class is named by the caller's string, so a test can make that creation fail
    // too. The injected failure is asked for before the missing class is reported.
    std::string name = c ? c->name : (className && !IS_INTRESOURCE(className) ? className : "");
    if (ShouldFail(Op::CreateWindowExA, name)) {
        SetLastErrorValue(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!c) {
        SetLastErrorValue(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    Window *parentWindow = parent && parent != HWND_DESKTOP ? Live(parent) : nullptr;
    // The desktop's handle has no record, so Live() does not find it; it has to be let through by
    // comparison, and a top-level window then simply has no owner.
    if (parent && !parentWindow && parent != GetDesktopWindow()) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (child && !parentWindow) {
        SetLastErrorValue(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // An owner is always a top-level window.
    while (!child && parentWindow && (parentWindow->style & WS_CHILD))
        parentWindow = Live(parentWindow->parent);

    // A window owned by a topmost window is topmost itself (Wine).
    if (!child && parentWindow && (parentWindow->exStyle & WS_EX_TOPMOST))
        exStyle |= WS_EX_TOPMOST;
    // Neither popup nor child: WS_OVERLAPPED has no bit of its own to test.
    bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    if (overlapped) {
        // Overlapped windows always have a caption and border.
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
        exStyle |= WS_EX_WINDOWEDGE;
    }
    if (overlapped) {
        RECT work = WorkArea();
        if (x == CW_USEDEFAULT)
            x = y = 0;
        // A default width replaces the height as well, whatever was passed for it, just as a
        // default x replaces y.
        if (width == CW_USEDEFAULT) {
            // Wine: three quarters of the work area (480 x 345 on 640 x 480).
            width = (work.right - work.left) * 3 / 4;
            height = (work.bottom - work.top) * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    width = std::max(0, std::min(width, 32767));
    height = std::max(0, std::min(height, 32767));

    auto owned = std::make_unique<Window>();
    // Stays valid after the record is moved into AllWindows() and even after the window is
    // destroyed, because destruction does not free records.
    Window *w = owned.get();
    w->cls = c;
    w->title = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    // The window starts hidden whatever was asked for; the ShowWindow call at the end sets the
    // bit, after the creation messages.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    // At most one of parent and owner is set: a child has a parent, and another window may have an
    // owner.
    w->parent = child ? parentWindow->handle : nullptr;
    w->owner = !child && parentWindow ? parentWindow->handle : nullptr;
    w->instance = instance;
    w->id = (LONG_PTR)menu;
    w->proc = c->proc;
    w->extra.assign(size_t(c->wndExtra), 0);
    w->counted = true;
    // Marks that the first WM_SIZE and WM_MOVE are still owed, for overlapped windows only.
    w->needSize = overlapped;
    HWND h = NewWindow(std::move(owned));
    ++c->windows;
    if (child)
        parentWindow->children.push_back(h);
    else
        ZInsertTop(h);

    // Windows with a sizing frame or a caption of their own are held to the
    // minimum tracking size (WM_GETMINMAXINFO): SM_CXMINTRACK x SM_CYMINTRACK
    // (116 x 27) with a caption, twice the frame without.
    if ((style & WS_THICKFRAME) || overlapped) {
        Insets in = FrameInsets(style, exStyle);
        MINMAXINFO info = {};
        // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain
        // border is no caption.
        bool caption = (style & WS_CAPTION) == WS_CAPTION;
        info.ptMinTrackSize = {caption ? GetSystemMetrics(SM_CXMINTRACK) : in.left + in.right,
                               caption ? GetSystemMetrics(SM_CYMINTRACK) : in.left + in.right};
        info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        info.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        Send(h, WM_GETMINMAXINFO, 0, (LPARAM)&info);
        if (!Live(h))
            return nullptr;
        // Only the minimum is applied here, and the procedure may have changed it. With the
        // default values a captioned window asked for at 50 x 10 becomes 116 x 27.
        width = std::max(width, int(info.ptMinTrackSize.x));
        height = std::max(height, int(info.ptMinTrackSize.y));
    }
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
    w->rect = {x, y, x + width, y + height};
    w->normal = w->rect;
    ResizeSurface(*w);

    // CREATESTRUCTA lists height before width and y before x. Its style still has WS_VISIBLE,
    // which the record lacks at this point.
    CREATESTRUCTA cs = {param,       instance,   menu,      child ? w->parent : w->owner,
                        height,      width,      y,         x,
                        (LONG)style, windowName, className, exStyle};
    // Wine's order: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then WM_SIZE and
    // WM_MOVE except for overlapped windows, which get them at their first show.
    if (!Send(h, WM_NCCREATE, 0, (LPARAM)&cs)) {
        // A refusal skips WM_DESTROY; the window gets WM_NCDESTROY only.
        if (Live(h)) {
            FinishDestroy(h);
        }
        return nullptr;
    }
    if (!Live(h))
        return nullptr;
    // A copy: what the procedure writes into it does not reach the window's record.
    RECT calc = w->rect;
    Send(h, WM_NCCALCSIZE, FALSE, (LPARAM)&calc);
    if (!Live(h))
        return nullptr;
    // Here the window counts as created, so a result of -1 takes the full DestroyWindow path with
    // WM_DESTROY.
    if (Send(h, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!Live(h))
        return nullptr;
    if (!w->needSize) {
        SendSize(*w);
        if (!Live(h))
            return nullptr;
        SendMove(*w);
        if (!Live(h))
            return nullptr;
    }
    // Reads the caller's style, as the record's own bit was taken out above.
    if (style & WS_VISIBLE) {
        ShowWindow(h, SW_SHOW);
        if (!Live(h))
            return nullptr;
    }
    return h;
}

BOOL WINAPI DestroyWindow(HWND window)
{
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
    // A handler that calls DestroyWindow again during the teardown gets TRUE, and no message is
    // sent twice.
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    // Wine's order: hide (without WM_SHOWWINDOW), destroy the owned windows,
    // give up activation, WM_DESTROY to the window then its children, and
    // WM_NCDESTROY to the children then the window.
    if (w->style & WS_VISIBLE) {
        PositionWindow(window, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    // Collected first, because each DestroyWindow changes the z-order that is being walked.
    std::vector<HWND> owned;
    for (HWND h : ZOrder()) {
        Window *o = Live(h);
        if (o && o->owner == window)
            owned.push_back(h);
    }
    // Destroying one owned window can end another in the list, hence the check.
    for (HWND h : owned)
        if (Live(h))
            DestroyWindow(h);
    if (activeWindow == window)
        ActivateNext(window);
    // If no other window took over the activation, none is active.
    if (activeWindow == window)
        activeWindow = nullptr;
    SendDestroy(window);
    FinishDestroy(window);
    return TRUE;
}

// --- Window longs
// ---------------------------------------------------------------------------------

namespace {

// `value` brings the new value in and takes the old one out. On false, for an index that cannot be
// used, it is left untouched. `wide` tells the LongPtr calls from the 32-bit ones.
bool WindowField(Window *w, int index, LONG_PTR *value, bool set, bool wide)
{
    LONG_PTR v = *value;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
        // The cast through LONG extends the sign: a style of 0x80000000 reads as a negative number
        // also where LONG_PTR has 64 bits.
        old = (LONG_PTR)(LONG)w->style;
        if (set)
            w->style = (DWORD)v;
        break;
    case GWL_EXSTYLE:
        old = (LONG_PTR)(LONG)w->exStyle;
        // WS_EX_TOPMOST changes only through SetWindowPos.
        if (set)
            w->exStyle = ((DWORD)v & ~WS_EX_TOPMOST) | (w->exStyle & WS_EX_TOPMOST);
        break;
    case GWLP_USERDATA:
        old = w->userData;
        if (set)
            w->userData = wide ? v : (LONG_PTR)(LONG)v;
        break;
    case GWLP_ID:
        old = w->id;
        if (set)
            w->id = v;
        break;
    case GWLP_HINSTANCE:
        old = (LONG_PTR)w->instance;
        if (set)
            w->instance = reinterpret_cast<HINSTANCE>(v);
        break;
    case GWLP_HWNDPARENT:
        // For a child this reads the parent, and a write changes nothing although the call
        // succeeds.
        old = (LONG_PTR)((w->style & WS_CHILD) ? w->parent : w->owner);
        if (set && !(w->style & WS_CHILD))
            w->owner = reinterpret_cast<HWND>(v);
        break;
    case GWLP_WNDPROC:
        // A 32-bit value cannot carry a procedure's address in a 64-bit program, so the narrow
        // write is refused.
        if (!wide && set)
            return false;
        old = (LONG_PTR)w->proc;
        if (set)
            w->proc = reinterpret_cast<WNDPROC>(v);
        break;
    default: {
        size_t size = wide ? sizeof(LONG_PTR) : sizeof(LONG);
        // With 8 extra bytes a LONG fits at index 4 (4 + 4 = 8), but an 8-byte LONG_PTR does not
        // (4 + 8 = 12). The sign is tested first, since a negative index would turn into a huge
        // size_t.
        if (index < 0 || size_t(index) + size > w->extra.size())
            return false;
        if (wide) {
            // memcpy, because the index may be any byte offset and need not be aligned.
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

// Zero is both the failure result and a possible old value. The last error is not touched on
// success, so a caller who must tell them apart clears it beforehand.
LONG_PTR WindowLong(HWND window, int index, LONG_PTR value, bool set, bool wide)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR v = value;
    if (!WindowField(w, index, &v, set, wide)) {
        SetLastErrorValue(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
    return v;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND window, int index)
{
    // Only this call of the four goes through Readable(), so it is the one that is counted and can
    // be made to fail.
    if (!Readable(window, Op::GetWindowLongA)) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return (LONG)WindowLong(window, index, 0, false, false);
}
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value)
{
    return (LONG)WindowLong(window, index, value, true, false);
}
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index)
{
    return WindowLong(window, index, 0, false, true);
}
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    return WindowLong(window, index, value, true, true);
}

// --- Relations and lookup
// ----------------------------------------------------------------------------

HWND WINAPI GetParent(HWND window)
{
    Window *w = Live(window);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    if (w->style & WS_POPUP)
        return w->owner;
    // An overlapped window gives null even if it has an owner; GetWindow with GW_OWNER does report
    // that owner.
    return nullptr;
}

HWND WINAPI GetWindow(HWND window, UINT relation)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto &z = ZOrder();
    // The end of the list for a window that is not in the z-order, which is why both neighbour
    // cases test it before they step.
    auto it = std::find(z.begin(), z.end(), window);
    switch (relation) {
    case GW_OWNER:
        return (w->style & WS_CHILD) ? nullptr : w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDFIRST:
        return IsTopLevel(*w) && !z.empty() ? z.front() : nullptr;
    case GW_HWNDLAST:
        return IsTopLevel(*w) && !z.empty() ? z.back() : nullptr;
    case GW_HWNDNEXT:
        return it != z.end() && it + 1 != z.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
        return it != z.end() && it != z.begin() ? *(it - 1) : nullptr;
    default:
        return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND window)
{
    if (!window)
        return ZOrder().empty() ? nullptr : ZOrder().front();
    Window *w = Live(window);
    return w && !w->children.empty() ? w->children.front() : nullptr;
}

HWND WINAPI GetDesktopWindow(void)
{
    // Made on first request and then kept. No record is entered for it, so Live() gives null for
    // the desktop.
    if (!desktopWindow)
        desktopWindow = NewHandle<HWND>();
    return desktopWindow;
}

// Win32 takes a snapshot of the top-level windows first: windows made during
// the enumeration are not delivered, destroyed ones are skipped.
BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    if (!callback)
        return FALSE;
    std::vector<HWND> snapshot = ZOrder();
    int delivered = 0;
    for (HWND h : snapshot) {
        if (!Live(h))
            continue;
        BOOL more = callback(h, lParam);
        // The hook runs after the callback, with the zero-based number of the window just
        // delivered, and also when the callback asked to stop.
        if (enumerationHook)
            enumerationHook(delivered, h);
        ++delivered;
        if (!more)
            return FALSE;
    }
    return TRUE;
}

// Both names compare whole and without regard to case (measured under Wine);
// a null name matches anything, "" only an empty title.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName)
{
    // The walk goes from the front, so of several matches the topmost window is returned.
    for (HWND h : ZOrder()) {
        Window *w = Live(h);
        if (!w)
            continue;
        if (className) {
            // A class can be given as an atom in place of a string; it is then compared as a
            // number and must not be read as a pointer.
            if (IS_INTRESOURCE(className)) {
                if (!w->cls || w->cls->atom != (ATOM)(ULONG_PTR)className)
                    continue;
            } else if (!SameName(w->cls ? w->cls->name : w->className, className)) {
                continue;
            }
        }
        if (windowName && !SameName(w->title, windowName))
            continue;
        return h;
    }
    return nullptr;
}

HWND WINAPI WindowFromPoint(POINT point)
{
    for (HWND h : ZOrder()) {
        Window *w = Live(h);
        if (!w || !Visible(*w) || !PtInRect(&w->rect, point))
            continue;
        // The deepest visible child under the point.
        for (;;) {
            HWND found = nullptr;
            for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
                Window *c = Live(*it);
                if (!c || !Visible(*c))
                    continue;
                // A top-level rect is compared with the point as it stands; a child's goes through
                // ScreenRectOf first.
                RECT r = ScreenRectOf(*c);
                if (PtInRect(&r, point)) {
                    found = *it;
                    break;
                }
            }
            if (!found)
                return w->handle;
            w = Live(found);
        }
    }
    return nullptr;
}

// --- Text
// -------------------------------------------------------------------------------------------------

int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount)
{
    Window *w = Readable(window, Op::GetWindowTextA);
    if (!w) {
        // Wine empties the buffer of a failed call.
        if (text && maxCount > 0)
            text[0] = 0;
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!text || maxCount <= 0)
        return 0;
    // The text of another program's window comes straight from the record; no procedure is there
    // to ask.
    if (w->staged) {
        int n = 0;
        CopyText(w->title, text, maxCount, &n);
        return n;
    }
    return (int)Send(window, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)text);
}

int WINAPI GetWindowTextLengthA(HWND window)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Counts the bytes of the ANSI title, without the terminator.
    if (w->staged)
        return int(w->title.size());
    return (int)Send(window, WM_GETTEXTLENGTH, 0, 0);
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->staged) {
        w->title = text ? text : "";
        w->wideCaption = false;
        return TRUE;
    }
    return (BOOL)Send(window, WM_SETTEXT, 0, (LPARAM)text);
}

int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    // Comes before the handle and the buffer are looked at, so the buffer stays as it was.
    if (Windows95()) {
        SetLastErrorValue(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    Window *w = Readable(window, Op::GetWindowTextW);
    if (!w) {
        if (text && maxCount > 0)
            text[0] = 0;
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!text || maxCount <= 0)
        return 0;
    std::u16string caption;
    if (w->wideCaption) {
        caption = w->wideTitle;
    } else if (w->staged) {
        caption = WidenAnsiText(w->title);
    } else {
        // The program's own windows are ANSI ones: their WM_GETTEXT, widened.
        std::string narrow(size_t(maxCount), '\0');
        int n = (int)Send(window, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)&narrow[0]);
        // Brings the procedure's answer into range: with maxCount 10 an answer of 50 becomes 9,
        // and -1 becomes 0.
        narrow.resize(size_t(std::max(0, std::min(n, maxCount - 1))));
        caption = WidenAnsiText(narrow);
    }
    // Cut at maxCount - 1 units, also through a surrogate pair (Wine).
    size_t n = std::min(caption.size(), size_t(maxCount - 1));
    std::copy(caption.begin(), caption.begin() + std::ptrdiff_t(n), text);
    text[n] = 0;
    return int(n);
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::u16string caption = text ? std::u16string(text) : std::u16string();
    // Windows without a procedure of their own keep the caption in UTF-16, as
    // Wine does for DefWindowProcA; the others get its ANSI form.
    if (w->staged || w->proc == DefWindowProcA) {
        // Both forms are kept: the UTF-16 one for GetWindowTextW, the ANSI one for the calls that
        // read the title.
        w->wideCaption = true;
        w->wideTitle = caption;
        w->title = NarrowToAnsiText(caption);
        return TRUE;
    }
    // The temporary string lives until the whole expression ends, so the pointer is good while the
    // message is handled.
    return (BOOL)Send(window, WM_SETTEXT, 0, (LPARAM)NarrowToAnsiText(caption).c_str());
}
