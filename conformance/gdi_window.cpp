// Window DCs: the class brush erases a new visible window, a window DC is
// clipped to the client area and starts with the defaults, a CS_OWNDC DC is
// the same DC every time and keeps what was set in it, and a common DC is
// released once.
#include "check.h"

static const COLORREF EraseColor = RGB(10, 200, 30);

static HWND MakeWindow(const char *className, UINT style, HBRUSH background, int x, int y)
{
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = style;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    // Well inside the visible screen, so that its pixels exist on Wine too.
    HWND window = CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, x, y, 64, 48, NULL, NULL,
                                  wc.hInstance, NULL);
    UpdateWindow(window);
    return window;
}

static void TestEraseAndCommonDc()
{
    HBRUSH brush = CreateSolidBrush(EraseColor);
    HWND window = MakeWindow("gdiConformanceErase", 0, brush, 40, 40);
    CHECK(window != NULL, "CreateWindowExA failed");
    HDC dc = GetDC(window);
    CHECK(dc != NULL, "GetDC failed");
    CHECK_EQ(OBJ_DC, GetObjectType(dc));
    // Erased by the class brush, edge to edge, and nothing outside the client area.
    CHECK_EQ(EraseColor, GetPixel(dc, 0, 0));
    CHECK_EQ(EraseColor, GetPixel(dc, 63, 47));
    CHECK_EQ(EraseColor, GetPixel(dc, 31, 20));
    CHECK_EQ(CLR_INVALID, GetPixel(dc, 64, 0));
    CHECK_EQ(CLR_INVALID, GetPixel(dc, 0, 48));
    CHECK_EQ(CLR_INVALID, GetPixel(dc, -1, 0));
    // A fresh DC has the defaults.
    CHECK_EQ(OPAQUE, GetBkMode(dc));
    CHECK_EQ(0xFFFFFF, GetBkColor(dc));
    CHECK_EQ(0x000000, GetTextColor(dc));
    CHECK_EQ(32, GetDeviceCaps(dc, BITSPIXEL));

    // What one DC draws, another DC of the window reads.
    HDC second = GetDC(window);
    CHECK(second != dc, "two GetDC calls gave one DC");
    RECT r = {10, 10, 12, 12};
    FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    CHECK_EQ(0x000000, GetPixel(second, 11, 11));
    CHECK_EQ(EraseColor, GetPixel(second, 12, 12));
    SetBkMode(dc, TRANSPARENT);
    CHECK_EQ(OPAQUE, GetBkMode(second));

    CHECK_EQ(1, ReleaseDC(window, dc));
    CHECK_EQ(0, ReleaseDC(window, dc));
    CHECK_EQ(1, ReleaseDC(window, second));
    HDC again = GetDC(window);
    CHECK_EQ(OPAQUE, GetBkMode(again));  // a released DC's settings are gone
    ReleaseDC(window, again);

    DestroyWindow(window);
    DeleteObject(brush);
}

static void TestOwnDc()
{
    HWND window =
        MakeWindow("gdiConformanceOwnDc", CS_OWNDC, (HBRUSH)GetStockObject(GRAY_BRUSH), 140, 40);
    HDC dc = GetDC(window);
    CHECK(dc == GetDC(window), "a CS_OWNDC window gave two DCs");
    CHECK_EQ(0x808080, GetPixel(dc, 5, 5));
    HPEN pen = CreatePen(PS_DOT, 1, 0x0000FF);
    HGDIOBJ old = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x0000FF);
    CHECK_EQ(1, ReleaseDC(window, dc));
    CHECK_EQ(1, ReleaseDC(window, dc));  // releasing it does nothing, every time
    HDC again = GetDC(window);
    CHECK(again == dc, "the CS_OWNDC DC changed after ReleaseDC");
    CHECK_EQ(TRANSPARENT, GetBkMode(again));
    CHECK_EQ(0x0000FF, GetTextColor(again));
    CHECK(GetCurrentObject(again, OBJ_PEN) == (HGDIOBJ)pen, "the selected pen was lost");
    // It still draws after ReleaseDC.
    MoveToEx(again, 0, 2, NULL);
    LineTo(again, 8, 2);
    CHECK_EQ(0x0000FF, GetPixel(again, 0, 2));
    CHECK_EQ(0x808080, GetPixel(again, 3, 2));  // a transparent gap
    CHECK_EQ(0x0000FF, GetPixel(again, 6, 2));
    SelectObject(again, old);
    DeleteObject(pen);
    // The DC goes with its window.
    DestroyWindow(window);
    CHECK_EQ(0, GetObjectType(dc));
}

// What a paint of a CS_OWNDC window sees.
static HDC PaintDc;
static HGDIOBJ PaintPen;
static int PaintBkMode;
static int Paints;

static LRESULT CALLBACK OwnDcPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        PaintDc = ps.hdc;
        PaintPen = GetCurrentObject(ps.hdc, OBJ_PEN);
        PaintBkMode = GetBkMode(ps.hdc);
        ++Paints;
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// BeginPaint hands out the window's own DC, with what was selected into it.
static void TestOwnDcInPaint()
{
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = OwnDcPaintProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "gdiConformanceOwnPaint";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "gdiConformanceOwnPaint", "", WS_POPUP | WS_VISIBLE, 240, 40,
                                  64, 48, NULL, NULL, wc.hInstance, NULL);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    HPEN pen = CreatePen(PS_DOT, 1, 0x0000FF);
    SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    Paints = 0;
    InvalidateRect(window, NULL, TRUE);
    UpdateWindow(window);
    CHECK_EQ(1, Paints);
    CHECK(PaintDc == dc, "BeginPaint did not give the window's own DC");
    CHECK(PaintPen == (HGDIOBJ)pen, "the pen selected before the paint was not selected in it");
    CHECK_EQ(TRANSPARENT, PaintBkMode);
    CHECK(GetCurrentObject(dc, OBJ_PEN) == (HGDIOBJ)pen, "the paint lost the selected pen");
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    DestroyWindow(window);
}

int main()
{
    TestEraseAndCommonDc();
    TestOwnDc();
    TestOwnDcInPaint();
    return CheckSummary("gdi_window");
}
