// Window rectangles and client areas: the frame of each style, positions far
// off the screen, minimum sizes, and the show state GetWindowPlacement
// reports after minimizing, maximizing and restoring.
#include "check.h"

static HWND Make(DWORD exStyle, DWORD style, int x, int y, int w, int h)
{
    return CreateWindowExA(exStyle, "UserPlacement", "Placement", style, x, y, w, h, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
}

static void CheckRect(const char *file, int line, const char *what, const RECT &r, int left,
                      int top, int right, int bottom)
{
    CheckAt(file, line, r.left == left && r.top == top && r.right == right && r.bottom == bottom,
            "%s: expected (%d,%d)-(%d,%d), got (%ld,%ld)-(%ld,%ld)", what, left, top, right, bottom,
            (long)r.left, (long)r.top, (long)r.right, (long)r.bottom);
}
#define CHECK_RECT(what, r, l, t, ri, b) CheckRect(__FILE__, __LINE__, what, r, l, t, ri, b)

static void CheckClientAreas()
{
    // A 300 x 200 window of each style: the client area left inside its frame.
    // A sizing frame without WS_BORDER is 3 pixels (4 with it), here and in
    // AdjustWindowRect below.
    WINE_DIFFERS("a WS_THICKFRAME frame without WS_BORDER is 3 pixels, not SM_CXFRAME");
    struct Case {
        const char *name;
        DWORD style;
        DWORD exStyle;
        int clientW, clientH;
    };
    static const Case cases[] = {
        {"WS_POPUP", WS_POPUP, 0, 300, 200},
        {"WS_POPUP|WS_BORDER", WS_POPUP | WS_BORDER, 0, 298, 198},
        {"WS_POPUP|WS_THICKFRAME", WS_POPUP | WS_THICKFRAME, 0, 294, 194},
        {"WS_POPUP|WS_THICKFRAME topmost", WS_POPUP | WS_THICKFRAME, WS_EX_TOPMOST, 294, 194},
        {"WS_POPUP|WS_DLGFRAME", WS_POPUP | WS_DLGFRAME, 0, 294, 194},
        {"WS_POPUP|WS_CAPTION", WS_POPUP | WS_CAPTION, 0, 294, 175},
        {"WS_POPUP|WS_BORDER|WS_THICKFRAME", WS_POPUP | WS_BORDER | WS_THICKFRAME, 0, 292, 192},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW, 0, 292, 173},
        {"WS_OVERLAPPED (gets a caption)", WS_OVERLAPPED, 0, 294, 175},
    };
    for (const Case &c : cases) {
        HWND w = Make(c.exStyle, c.style, 10, 20, 300, 200);
        RECT r, client;
        GetWindowRect(w, &r);
        GetClientRect(w, &client);
        CHECK_RECT(c.name, r, 10, 20, 310, 220);
        CHECK_RECT(c.name, client, 0, 0, c.clientW, c.clientH);
        POINT origin = {0, 0};
        ClientToScreen(w, &origin);
        int frame = (300 - c.clientW) / 2;
        CHECK(origin.x == 10 + frame && origin.y == 20 + (200 - c.clientH) - frame,
              "%s: client origin (%ld,%ld)", c.name, (long)origin.x, (long)origin.y);
        DestroyWindow(w);
    }
    // AdjustWindowRect gives the same frames (without the implied caption).
    struct Adjust {
        DWORD style;
        int left, top;
    };
    static const Adjust adjust[] = {{WS_POPUP, 0, 0},
                                    {WS_POPUP | WS_BORDER, -1, -1},
                                    {WS_POPUP | WS_THICKFRAME, -3, -3},
                                    {WS_POPUP | WS_CAPTION, -3, -22},
                                    {WS_OVERLAPPEDWINDOW, -4, -23}};
    for (const Adjust &a : adjust) {
        RECT r = {0, 0, 100, 100};
        AdjustWindowRect(&r, a.style, FALSE);
        CHECK_RECT("AdjustWindowRect", r, a.left, a.top, 100 - a.left, 100 - a.left);
    }
}

static void CheckSizes()
{
    struct Case {
        const char *name;
        DWORD style;
        int w, h;
        int expectW, expectH;
    };
    // A sizing frame or a caption holds a window to its minimum tracking size;
    // a plain popup may be empty. CW_USEDEFAULT means nothing to a popup.
    static const Case cases[] = {
        {"plain popup, empty", WS_POPUP, 0, 0, 0, 0},
        {"sizing frame, 2 x 2", WS_POPUP | WS_THICKFRAME, 2, 2, 6, 6},
        {"overlapped, 2 x 2", WS_OVERLAPPEDWINDOW, 2, 2, 116, 27},
        {"popup with CW_USEDEFAULT", WS_POPUP | WS_THICKFRAME, CW_USEDEFAULT, CW_USEDEFAULT, 6, 6},
    };
    for (const Case &c : cases) {
        HWND w = Make(0, c.style, 0, 0, c.w, c.h);
        RECT r;
        GetWindowRect(w, &r);
        CHECK(r.right - r.left == c.expectW && r.bottom - r.top == c.expectH, "%s: %ld x %ld",
              c.name, (long)(r.right - r.left), (long)(r.bottom - r.top));
        DestroyWindow(w);
    }
}

static void CheckFarPositions()
{
    HWND w = Make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 200, 150);
    struct Case {
        int x, y;
        int expectX, expectY;
    };
    // Any position is kept, however far off the screen, up to the 16-bit range.
    static const Case cases[] = {{2000, 100, 2000, 100},
                                 {-1500, -900, -1500, -900},
                                 {1280, 960, 1280, 960},
                                 {-40000, 50000, -32768, 32767},
                                 {10, 10, 10, 10}};
    for (const Case &c : cases) {
        CHECK(SetWindowPos(w, NULL, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER), "SetWindowPos");
        RECT r;
        GetWindowRect(w, &r);
        CHECK(r.left == c.expectX && r.top == c.expectY && r.right - r.left == 200 &&
                  r.bottom - r.top == 150,
              "moved to (%d,%d): (%ld,%ld)-(%ld,%ld)", c.x, c.y, (long)r.left, (long)r.top,
              (long)r.right, (long)r.bottom);
        WINDOWPLACEMENT p = {};
        p.length = sizeof p;
        GetWindowPlacement(w, &p);
        CHECK(p.rcNormalPosition.left == c.expectX && p.rcNormalPosition.top == c.expectY,
              "normal position follows the move to (%d,%d)", c.x, c.y);
    }
    DestroyWindow(w);
}

static void CheckShowStates()
{
    HWND w = Make(0, WS_OVERLAPPEDWINDOW, 50, 60, 200, 150);
    struct Step {
        int command;
        UINT showCmd;
        BOOL visible, iconic, zoomed;
    };
    // Hidden windows report SW_SHOWNORMAL; the normal rectangle survives
    // every state.
    static const Step steps[] = {
        {-1, SW_SHOWNORMAL, FALSE, FALSE, FALSE},
        {SW_SHOW, SW_SHOWNORMAL, TRUE, FALSE, FALSE},
        {SW_MINIMIZE, SW_SHOWMINIMIZED, TRUE, TRUE, FALSE},
        {SW_RESTORE, SW_SHOWNORMAL, TRUE, FALSE, FALSE},
        {SW_MAXIMIZE, SW_SHOWMAXIMIZED, TRUE, FALSE, TRUE},
        {SW_HIDE, SW_SHOWMAXIMIZED, FALSE, FALSE, TRUE},
        {SW_SHOWNA, SW_SHOWMAXIMIZED, TRUE, FALSE, TRUE},
        {SW_RESTORE, SW_SHOWNORMAL, TRUE, FALSE, FALSE},
        {SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED, TRUE, TRUE, FALSE},
        {SW_SHOWNOACTIVATE, SW_SHOWNORMAL, TRUE, FALSE, FALSE},
    };
    for (const Step &s : steps) {
        if (s.command >= 0)
            ShowWindow(w, s.command);
        WINDOWPLACEMENT p = {};
        p.length = sizeof p;
        CHECK(GetWindowPlacement(w, &p), "GetWindowPlacement");
        CHECK(p.showCmd == s.showCmd, "after ShowWindow(%d): showCmd %u, expected %u", s.command,
              p.showCmd, s.showCmd);
        CHECK(IsWindowVisible(w) == s.visible && IsIconic(w) == s.iconic && IsZoomed(w) == s.zoomed,
              "after ShowWindow(%d): visible %d iconic %d zoomed %d", s.command, IsWindowVisible(w),
              IsIconic(w), IsZoomed(w));
        CHECK_RECT("rcNormalPosition", p.rcNormalPosition, 50, 60, 250, 210);
    }
    // Minimized: the window sits at (-32000, -32000) with an empty client area.
    ShowWindow(w, SW_MINIMIZE);
    RECT r, client;
    GetWindowRect(w, &r);
    GetClientRect(w, &client);
    CHECK(r.left == -32000 && r.top == -32000, "minimized at (%ld,%ld)", (long)r.left, (long)r.top);
    CHECK(r.right - r.left == GetSystemMetrics(SM_CXMINIMIZED) &&
              r.bottom - r.top == GetSystemMetrics(SM_CYMINIMIZED),
          "minimized size %ld x %ld", (long)(r.right - r.left), (long)(r.bottom - r.top));
    CHECK_RECT("minimized client", client, 0, 0, 0, 0);
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    CHECK_RECT("restored", r, 50, 60, 250, 210);
    // A maximized window moved stays maximized and keeps its normal rectangle.
    ShowWindow(w, SW_MAXIMIZE);
    SetWindowPos(w, NULL, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(w, &r);
    CHECK(r.left == 100 && r.top == 100 && IsZoomed(w), "maximized window moved to (%ld,%ld)",
          (long)r.left, (long)r.top);
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    CHECK_RECT("restored after the maximized move", r, 50, 60, 250, 210);
    DestroyWindow(w);
}

// A maximized window fills the work area, its sizing frame outside it: on a
// 640 x 480 desktop with a 20-pixel taskbar, (-4,-4)-(644,464). The program
// relies on a maximized window's corner lying its frame's width outside the
// work area, wherever the work area starts.
static void CheckMaximizedFillsTheWorkArea()
{
    RECT work = {0, 0, 0, 0};
    CHECK(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0), "SPI_GETWORKAREA");
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    HWND w = Make(0, WS_OVERLAPPEDWINDOW, 120, 90, 200, 150);
    ShowWindow(w, SW_MAXIMIZE);
    RECT r;
    GetWindowRect(w, &r);
    CHECK_RECT("maximized", r, work.left - fx, work.top - fy, work.right + fx, work.bottom + fy);
    CHECK_RECT("maximized on 640 x 480", r, -4, -4, 644, 464);
    DestroyWindow(w);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserPlacement";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    CheckClientAreas();
    CheckSizes();
    CheckFarPositions();
    CheckShowStates();
    CheckMaximizedFillsTheWorkArea();
    return CheckSummary("user_placement");
}
