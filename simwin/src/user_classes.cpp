// Window classes: registration, the class fields a window reads and changes
// (SetClassLongA, GetClassLongA), and the class names of windows.
#include "user_private.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace simwin {
namespace user {

namespace {

// Atoms count up from 0xC000, the start of the range Windows gives to string atoms: the first
// class gets 0xC000, the next 0xC001. Unregistering gives no atom back; only the reset starts the
// count again.
ATOM nextAtom = 0xC000;

const ResetStep resetClasses([] {
    Classes().clear();
    nextAtom = 0xC000;
});

}  // namespace

// Windows hold plain pointers to their class, so each WindowClass has its own allocation and keeps
// its address when the vector grows. The list also keeps unregistered classes; lookups must go
// through FindClass, which skips them.
std::vector<std::unique_ptr<WindowClass>> &Classes()
{
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

// Case does not count, so "Main" and "MAIN" are one class. A null name matches nothing.
bool SameName(const std::string &a, const char *b)
{
    return b && strcasecmp(a.c_str(), b) == 0;
}

// A class name given as a string or as MAKEINTATOM(atom).
WindowClass *FindClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    for (auto &c : Classes()) {
        // An unregistered class is passed over, which frees its name for a new registration.
        if (!c->registered)
            continue;
        // An atom is a number in the low 16 bits, not an address, so it must be sorted out before
        // SameName would read it as a string.
        if (IS_INTRESOURCE(name)) {
            if (c->atom == (ATOM)(ULONG_PTR)name)
                return c.get();
        } else if (SameName(c->name, name)) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace user

using namespace user;

UINT WindowClassStyle(HWND window)
{
    Window *w = Live(window);
    // A live window can have no class, so the pointer is tested as well; both cases give 0.
    return w && w->cls ? w->cls->style : 0;
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// --- Window classes -------------------------------------------------------------------

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc)
{
    if (!wc || !wc->lpszClassName) {
        SetLastErrorValue(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A name given as a number becomes text, so 32770 turns into "#32770", and an injected failure
    // can be matched by it.
    std::string name = IS_INTRESOURCE(wc->lpszClassName)
                           ? "#" + std::to_string((ULONG_PTR)wc->lpszClassName)
                           : std::string(wc->lpszClassName);
    // This stands before the duplicate check, so a planned failure is used up even when the name
    // is already taken.
    if (ShouldFail(Op::RegisterClassA, name)) {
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
    // A negative size becomes 0; cast to size_t below, it would ask for an enormous buffer.
    c->clsExtra = std::max(0, wc->cbClsExtra);
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->extra.assign(size_t(c->clsExtra), 0);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // Only the pointer is kept, so the caller's string must outlive the class.
    c->menuName = wc->lpszMenuName;
    // Read before the move, which leaves c null.
    ATOM atom = c->atom;
    Classes().push_back(std::move(c));
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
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
    // The entry is marked and not erased, so pointers to it stay valid.
    c->registered = false;
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc)
{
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
    // The caller gets its own name pointer back, not the stored text, so it stays valid as long as
    // the caller's string does.
    wc->lpszClassName = className;
    return c->atom;
}

namespace {

template <typename H> H HandleFromLong(ULONG_PTR value)
{
    return reinterpret_cast<H>(value);
}

// The value of a class field, and with `set` its replacement. Handles travel
// through the 32-bit forms unharmed because every handle of the layer fits in
// 32 bits.
bool ClassField(WindowClass *c, int index, ULONG_PTR *value, bool set, bool wide)
{
    // On entry *value is the new value and on return the old one, so the new one is set aside
    // before it is overwritten.
    ULONG_PTR v = *value;
    // Serves the integer fields; the cast narrows the new value to the field's own type.
    auto swap = [&](auto &field) {
        using T = std::remove_reference_t<decltype(field)>;
        ULONG_PTR old = (ULONG_PTR)field;
        if (set)
            field = (T)v;
        *value = old;
    };
    switch (index) {
    case GCL_HBRBACKGROUND: {
        ULONG_PTR old = (ULONG_PTR)c->background;
        if (set)
            c->background = HandleFromLong<HBRUSH>(v);
        *value = old;
        return true;
    }
    case GCL_HCURSOR: {
        ULONG_PTR old = (ULONG_PTR)c->cursor;
        if (set)
            c->cursor = HandleFromLong<HCURSOR>(v);
        *value = old;
        return true;
    }
    case GCL_HICON: {
        ULONG_PTR old = (ULONG_PTR)c->icon;
        if (set)
            c->icon = HandleFromLong<HICON>(v);
        *value = old;
        return true;
    }
    case GCL_HICONSM: {
        ULONG_PTR old = (ULONG_PTR)c->iconSmall;
        if (set)
            c->iconSmall = HandleFromLong<HICON>(v);
        *value = old;
        return true;
    }
    case GCL_HMODULE: {
        ULONG_PTR old = (ULONG_PTR)c->instance;
        if (set)
            c->instance = HandleFromLong<HINSTANCE>(v);
        *value = old;
        return true;
    }
    case GCL_WNDPROC: {
        if (!wide && set)
            return false;  // a pointer does not fit a LONG here
        ULONG_PTR old = (ULONG_PTR)c->proc;
        if (set)
            c->proc = reinterpret_cast<WNDPROC>(v);
        *value = old;
        return true;
    }
    case GCL_MENUNAME: {
        ULONG_PTR old = (ULONG_PTR)c->menuName;
        if (set)
            c->menuName = reinterpret_cast<LPCSTR>(v);
        *value = old;
        return true;
    }
    case GCL_STYLE:
        swap(c->style);
        return true;
    case GCL_CBWNDEXTRA:
        swap(c->wndExtra);
        return true;
    // Only the recorded number changes. The extra bytes keep their size from registration, and the
    // range check below goes by that size.
    case GCL_CBCLSEXTRA:
        swap(c->clsExtra);
        return true;
    case GCW_ATOM:
        *value = c->atom;
        // The atom can be read but not replaced: an attempt to set it fails and changes nothing.
        return !set;
    default:
        break;
    }
    // Other indexes are byte offsets into the class's extra bytes, and the whole value must fit.
    // With 8 extra bytes and a 4-byte LONG, index 4 passes (4 + 4 = 8) and index 5 fails.
    size_t size = wide ? sizeof(LONG_PTR) : sizeof(LONG);
    if (index < 0 || size_t(index) + size > c->extra.size())
        return false;
    ULONG_PTR old = 0;
    // Copied bytewise because the offset need not be aligned.
    std::memcpy(&old, &c->extra[size_t(index)], size);
    // A 32-bit value is sign-extended, so stored 0xFFFFFFFE comes back as -2 at full width.
    if (!wide)
        old = (ULONG_PTR)(LONG_PTR)(LONG)(DWORD)old;
    if (set)
        std::memcpy(&c->extra[size_t(index)], &v, size);
    *value = old;
    return true;
}

// Null has two meanings: a dead window, with the error set, or a live window without a class, with
// the error left alone.
WindowClass *ClassOfWindow(HWND window)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w->cls;
}

}  // namespace

DWORD WINAPI SetClassLongA(HWND window, int index, LONG value)
{
    WindowClass *c = ClassOfWindow(window);
    // Going through DWORD keeps the upper half zero: -1 becomes 0xFFFFFFFF and not a full-width
    // -1, so a handle with its top bit set arrives unchanged.
    ULONG_PTR v = (ULONG_PTR)(DWORD)value;
    if (!c || !ClassField(c, index, &v, true, false))
        return 0;
    return (DWORD)v;
}

DWORD WINAPI GetClassLongA(HWND window, int index)
{
    WindowClass *c = ClassOfWindow(window);
    ULONG_PTR v = 0;
    if (!c || !ClassField(c, index, &v, false, false))
        return 0;
    return (DWORD)v;
}

int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount)
{
    Window *w = Readable(window, Op::GetClassNameA);
    if (!w) {
        // Wine's error for a window that is gone; the buffer stays as it was.
        SetLastErrorValue(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!className || maxCount <= 0)
        return 0;
    int n = 0;
    // A window without a class, such as a staged one, carries its name itself.
    CopyText(w->cls ? w->cls->name : w->className, className, maxCount, &n);
    return n;
}
