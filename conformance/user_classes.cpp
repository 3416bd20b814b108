// Class fields changed through a window: SetClassLongA on GCL_HBRBACKGROUND
// and GCL_HCURSOR returns the old value, GetClassLongA reads the new one, the
// class's other windows see it, and the change outlives the window it was
// made through: a window created later gets it, the brush erases it and
// GetClassInfoA reports it. The pager recolours and re-cursors its class so.
#include "check.h"

static const COLORREF FirstColor = RGB(200, 40, 40);
static const COLORREF SecondColor = RGB(30, 90, 220);

static HWND Make(int x)
{
    HWND w = CreateWindowExA(0, "UserClasses", "Classes", WS_POPUP | WS_VISIBLE, x, 60, 64, 48,
                             NULL, NULL, GetModuleHandleA(NULL), NULL);
    UpdateWindow(w);
    return w;
}

static COLORREF PixelOf(HWND w)
{
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, 20, 20);
    ReleaseDC(w, dc);
    return c;
}

int main()
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    HBRUSH first = CreateSolidBrush(FirstColor), second = CreateSolidBrush(SecondColor);
    HCURSOR arrow = LoadCursorA(NULL, IDC_ARROW), cross = LoadCursorA(NULL, IDC_CROSS);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = arrow;
    wc.hbrBackground = first;
    wc.lpszClassName = "UserClasses";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");

    HWND a = Make(40), b = Make(140);
    CHECK_EQ((DWORD)(LONG_PTR)first, GetClassLongA(a, GCL_HBRBACKGROUND));
    CHECK_EQ((DWORD)(LONG_PTR)arrow, GetClassLongA(a, GCL_HCURSOR));
    CHECK_EQ(FirstColor, PixelOf(a));

    // The old value comes back; the new one is the class's, for all its windows.
    CHECK_EQ((DWORD)(LONG_PTR)first, SetClassLongA(a, GCL_HBRBACKGROUND, (LONG)(LONG_PTR)second));
    CHECK_EQ((DWORD)(LONG_PTR)arrow, SetClassLongA(a, GCL_HCURSOR, (LONG)(LONG_PTR)cross));
    CHECK_EQ((DWORD)(LONG_PTR)second, GetClassLongA(a, GCL_HBRBACKGROUND));
    CHECK_EQ((DWORD)(LONG_PTR)second, GetClassLongA(b, GCL_HBRBACKGROUND));
    CHECK_EQ((DWORD)(LONG_PTR)cross, GetClassLongA(b, GCL_HCURSOR));
    // A second change returns the first change's value.
    CHECK_EQ((DWORD)(LONG_PTR)cross, SetClassLongA(b, GCL_HCURSOR, (LONG)(LONG_PTR)cross));

    // A window already painted keeps its pixels until it is erased again.
    CHECK_EQ(FirstColor, PixelOf(b));
    InvalidateRect(b, NULL, TRUE);
    UpdateWindow(b);
    CHECK_EQ(SecondColor, PixelOf(b));

    // Outlives the windows: a later window of the class gets the new fields.
    DestroyWindow(a);
    DestroyWindow(b);
    HWND later = Make(240);
    CHECK_EQ((DWORD)(LONG_PTR)second, GetClassLongA(later, GCL_HBRBACKGROUND));
    CHECK_EQ((DWORD)(LONG_PTR)cross, GetClassLongA(later, GCL_HCURSOR));
    CHECK_EQ(SecondColor, PixelOf(later));
    WNDCLASSA info = {};
    CHECK(GetClassInfoA(instance, "UserClasses", &info), "GetClassInfoA");
    CHECK(info.hbrBackground == second, "GetClassInfoA: hbrBackground %p",
          (void *)info.hbrBackground);
    CHECK(info.hCursor == cross, "GetClassInfoA: hCursor %p", (void *)info.hCursor);
    DestroyWindow(later);

    // Through a window that is gone: 0 and the error of an invalid window.
    SetLastError(0);
    CHECK_EQ(0, SetClassLongA(later, GCL_HBRBACKGROUND, (LONG)(LONG_PTR)first));
    CHECK_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    SetLastError(0);
    CHECK_EQ(0, GetClassLongA(later, GCL_HCURSOR));
    CHECK_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());

    UnregisterClassA("UserClasses", instance);
    DeleteObject(first);
    DeleteObject(second);
    return CheckSummary("user_classes");
}
