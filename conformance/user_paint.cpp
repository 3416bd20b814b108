// Painting: WM_PAINT after the posted messages, its update rectangle and
// erase flag through BeginPaint, validation, UpdateWindow, and no WM_PAINT
// for a hidden window or for one already validated.
#include "check.h"

static MessageLog Log;
// PaintRect and PaintErase hold what the latest BeginPaint reported; they keep old values while
// UseBeginPaint is 0.
static RECT PaintRect;
static BOOL PaintErase;
static int UseBeginPaint = 1;

static LRESULT CALLBACK PaintProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    switch (m) {
    case WM_PAINT:
        // Logged before BeginPaint, which sends WM_ERASEBKGND from inside, so the erase stands
        // after the paint in the log.
        LogMessage(&Log, w, m);
        if (UseBeginPaint) {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            PaintRect = ps.rcPaint;
            PaintErase = ps.fErase;
            EndPaint(w, &ps);
        }
        // Does not go on to DefWindowProcA, which would validate the window and so hide the effect
        // of UseBeginPaint being 0.
        return 0;
    case WM_ERASEBKGND:
    case WM_USER:
        LogMessage(&Log, w, m);
        break;
    }
    return DefWindowProcA(w, m, wp, lp);
}

static void Drain()
{
    MSG msg;
    // Ends only once no window needs painting. With UseBeginPaint at 0 and an invalid window it
    // would loop forever.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PaintProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "UserPaint";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    HWND w = CreateWindowExA(0, "UserPaint", "Paint", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, NULL,
                             NULL, wc.hInstance, NULL);
    HWND windows[] = {w, NULL};
    // Finishes the window's first paint, so the update region is empty before the rectangles below
    // are added.
    Drain();

    // Two invalid rectangles paint as their bounding rectangle, after the
    // posted message; the erase flag brings WM_ERASEBKGND inside BeginPaint.
    RECT a = {10, 10, 20, 20}, b = {30, 5, 40, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    PostMessageA(w, WM_USER, 0, 0);
    RECT update;
    CHECK(GetUpdateRect(w, &update, FALSE), "GetUpdateRect with an update region");
    // The bounds of a and b: left is the smaller of 10 and 30, top of 10 and 5; right is the
    // larger of 20 and 40, bottom of 20 and 15.
    CHECK(update.left == 10 && update.top == 5 && update.right == 40 && update.bottom == 20,
          "update rectangle (%ld,%ld)-(%ld,%ld)", (long)update.left, (long)update.top,
          (long)update.right, (long)update.bottom);
    Log.count = 0;
    Drain();
    static const ExpectedMessage order[] = {{0, WM_USER}, {0, WM_PAINT}, {0, WM_ERASEBKGND}};
    CHECK_SEQUENCE("posted before paint", &Log, order, windows);
    CHECK(PaintRect.left == 10 && PaintRect.top == 5 && PaintRect.right == 40 &&
              PaintRect.bottom == 20,
          "rcPaint (%ld,%ld)-(%ld,%ld)", (long)PaintRect.left, (long)PaintRect.top,
          (long)PaintRect.right, (long)PaintRect.bottom);
    // DefWindowProcA erased with the class brush and reported so, which leaves no erasing to the
    // painter.
    CHECK_EQ(FALSE, PaintErase);
    CHECK(!GetUpdateRect(w, &update, FALSE), "BeginPaint validated the window");

    // Without the erase flag there is no WM_ERASEBKGND.
    InvalidateRect(w, NULL, FALSE);
    Log.count = 0;
    Drain();
    static const ExpectedMessage paintOnly[] = {{0, WM_PAINT}};
    CHECK_SEQUENCE("no erase", &Log, paintOnly, windows);
    CHECK(PaintRect.left == 0 && PaintRect.top == 0 && PaintRect.right == 100 &&
              PaintRect.bottom == 80,
          "the whole client area");

    // Validated, hidden: nothing to paint.
    InvalidateRect(w, NULL, TRUE);
    ValidateRect(w, NULL);
    Log.count = 0;
    Drain();
    CHECK_EQ(0, Log.count);
    ShowWindow(w, SW_HIDE);
    InvalidateRect(w, NULL, TRUE);
    Drain();
    // The count has not been reset since before the previous Drain, so this also shows that hiding
    // the window logged nothing.
    CHECK_EQ(0, Log.count);
    ShowWindow(w, SW_SHOW);
    Log.count = 0;
    Drain();
    // Erase messages may come first, so only the last entry is compared; the count test keeps the
    // index from becoming -1.
    CHECK(Log.count >= 1 && Log.messages[Log.count - 1] == WM_PAINT,
          "showing the window paints it");
    CHECK(PaintRect.right == 100 && PaintRect.bottom == 80, "all of it");

    // UpdateWindow paints at once, before returning.
    InvalidateRect(w, NULL, FALSE);
    Log.count = 0;
    // No Drain here: WM_PAINT goes straight to the window procedure. The second call below finds
    // nothing invalid and sends nothing.
    UpdateWindow(w);
    CHECK_SEQUENCE("UpdateWindow", &Log, paintOnly, windows);
    Log.count = 0;
    UpdateWindow(w);
    CHECK_EQ(0, Log.count);

    // A WM_PAINT handled without BeginPaint comes back until the window is
    // validated.
    UseBeginPaint = 0;
    InvalidateRect(w, NULL, FALSE);
    Log.count = 0;
    // A fixed number of reads in place of Drain, which would not return while WM_PAINT keeps
    // coming back.
    for (int i = 0; i < 5; ++i) {
        MSG msg;
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    static const ExpectedMessage again[] = {
        {0, WM_PAINT}, {0, WM_PAINT}, {0, WM_PAINT}, {0, WM_PAINT}, {0, WM_PAINT}};
    CHECK_SEQUENCE("WM_PAINT without BeginPaint", &Log, again, windows);
    ValidateRect(w, NULL);
    Log.count = 0;
    Drain();
    CHECK_EQ(0, Log.count);
    UseBeginPaint = 1;
    DestroyWindow(w);

    // DefWindowProc erases only the update area, with the class brush.
    WNDCLASSA plain = {};
    plain.lpfnWndProc = DefWindowProcA;
    plain.hInstance = GetModuleHandleA(NULL);
    plain.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
    plain.lpszClassName = "UserPaintPlain";
    CHECK(RegisterClassA(&plain) != 0, "RegisterClassA");
    HWND p = CreateWindowExA(WS_EX_TOPMOST, "UserPaintPlain", "Plain", WS_POPUP | WS_VISIBLE, 20,
                             20, 60, 40, NULL, NULL, plain.hInstance, NULL);
    // The first erase must be over before the red fill. Left pending, it would turn the whole
    // window blue in the later Drain, and the pixel at (5, 5) with it.
    Drain();
    HDC dc = GetDC(p);
    RECT all = {0, 0, 60, 40};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Drawing through GetDC leaves the update region alone, so only part is invalid afterwards.
    FillRect(dc, &all, red);
    RECT part = {10, 10, 20, 20};
    InvalidateRect(p, &part, TRUE);
    Drain();
    // (15, 15) lies within part, which spans 10 to 20 both ways; (5, 5) lies outside it.
    COLORREF inside = GetPixel(dc, 15, 15), outside = GetPixel(dc, 5, 5);
    CHECK(inside == RGB(0, 0, 255), "the update area is erased: %06lx", (unsigned long)inside);
    CHECK(outside == RGB(255, 0, 0), "the rest is left alone: %06lx", (unsigned long)outside);
    ReleaseDC(p, dc);
    DestroyWindow(p);
    // The blue brush is not deleted here, as it belongs to the registered class.
    DeleteObject(red);
    return CheckSummary("user_paint");
}
