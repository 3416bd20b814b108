// End-to-end checks of the pager: its place and paint, switching and dragging
// in it, its tooltip, its place across restarts, and the wheel over it.
#pragma once

#include "driver.h"

// Default pager: visible, topmost, at its default place for 640 x 480.
static void CheckPagerDefaults()
{
    ResetSettings();
    if (!StartProgram())
        return;
    HWND pager = PagerWindow();
    Report(pager != nullptr, "exists", "a window of class \"" PAGER_CLASS "\"",
           pager ? "one" : "none");
    if (!pager)
        return;
    Report(IsWindowVisible(pager) != 0, "visible", "visible",
           IsWindowVisible(pager) ? "visible" : "hidden");
    LONG ex = GetWindowLongA(pager, GWL_EXSTYLE);
    Report((ex & WS_EX_TOPMOST) != 0, "topmost", "WS_EX_TOPMOST", "extended style 0x%lx", ex);
    RECT r = WindowRectOf(pager);
    Report(r.left == 583 && r.top == 12 && r.right == 633 && r.bottom == 52, "rect",
           "(583, 12)-(633, 52)", "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    HWND owner = GetWindow(pager, GW_OWNER);
    Report(owner == MainWindow(), "owner", "owned by the main window",
           owner == MainWindow() ? "it is" : "it is not");
    CloseProgram(5000);
}

// A right click on a cell of the pager switches there: every window moves by
// the quadrant difference times the screen size.
static void CheckPagerSwitch()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("to-1-1", probe, -540, -380, 2000);
    RightClickCell(0, 1, 2, 2);
    ExpectWindowAt("to-0-1", probe, 100, -380, 2000);
    RightClickCell(0, 0, 2, 2);
    ExpectWindowAt("to-0-0", probe, 100, 100, 2000);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
}

// The pager's pixels: background colour, the active cell in grey.
static void CheckPagerPaint()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    POINT origin = {0, 0};
    ClientToScreen(pager, &origin);
    // Cell centres, well away from the grid lines and the active outline.
    int cx0 = origin.x + client.right / 4, cy0 = origin.y + client.bottom / 4;
    int cx1 = origin.x + 3 * client.right / 4, cy1 = origin.y + 3 * client.bottom / 4;
    const DWORD active = Rgb(192, 192, 192), background = Rgb(115, 215, 245);
    // The paint comes in the program's own time: the screen is read until it
    // shows the expected picture, or for 3 s.
    Shot shot;
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return shot.At(cx0, cy0) == active && shot.At(cx1, cy0) == background &&
               shot.At(cx1, cy1) == background;
    });
    ExpectPixel("active-cell", shot, cx0, cy0, active);
    ExpectPixel("background-1-0", shot, cx1, cy0, background);
    ExpectPixel("background-1-1", shot, cx1, cy1, background);
    RightClickCell(1, 1, 2, 2);
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return shot.At(cx1, cy1) == active && shot.At(cx0, cy0) == background;
    });
    ExpectPixel("active-after-switch", shot, cx1, cy1, active);
    ExpectPixel("background-after-switch", shot, cx0, cy0, background);
    CloseProgram(5000);
}

// Resting the cursor on a box shows the window's caption below the pager.
static void CheckTooltip()
{
    ResetSettings();
    const char *caption = "Tooltip probe";
    HWND probe = StageWindow(caption, 100, 100, 300, 200, true);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RECT pr = WindowRectOf(pager), client = {};
    GetClientRect(pager, &client);
    // The probe's box: its centre scaled into the pager.
    RECT wr = WindowRectOf(probe);
    int bx = (int)(((wr.left + wr.right) / 2) * (double)client.right /
                   (2 * GetSystemMetrics(SM_CXSCREEN)));
    int by = (int)(((wr.top + wr.bottom) / 2) * (double)client.bottom /
                   (2 * GetSystemMetrics(SM_CYSCREEN)));
    POINT screen = {bx, by};
    ClientToScreen(pager, &screen);
    PutCursor(screen.x, screen.y);
    PostMessageA(pager, WM_MOUSEMOVE, 0, MAKELPARAM(bx, by));
    HWND tip = nullptr;
    WaitFor(2500, [&] {
        tip = ProgramWindow(TOOLTIP_CLASS);
        return tip && IsWindowVisible(tip);
    });
    Report(tip && IsWindowVisible(tip), "shown", "a visible \"" TOOLTIP_CLASS "\" window",
           !tip                   ? "none"
           : IsWindowVisible(tip) ? "one"
                                  : "a hidden one");
    if (tip && IsWindowVisible(tip)) {
        // Its size comes from the caption measured in the system font.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SIZE extent = {};
        GetTextExtentPoint32A(dc, caption, (int)std::strlen(caption), &extent);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        int w = extent.cx + 8, h = extent.cy + 4;
        int x = pr.left + (pr.right - pr.left) / 2 - w / 2;
        if (x + w > GetSystemMetrics(SM_CXSCREEN))
            x = GetSystemMetrics(SM_CXSCREEN) - w;
        RECT tr = WindowRectOf(tip);
        char expected[96];
        std::snprintf(expected, sizeof expected, "(%d, %ld)-(%d, %ld)", x, pr.bottom, x + w,
                      pr.bottom + h);
        Report(tr.left == x && tr.top == pr.bottom && tr.right == x + w &&
                   tr.bottom == pr.bottom + h,
               "place", expected, "(%ld, %ld)-(%ld, %ld)", tr.left, tr.top, tr.right, tr.bottom);
        // Dark text pixels on the white tooltip show the caption was drawn;
        // the text comes just after the window is shown.
        int dark = 0;
        WaitFor(3000, [&] {
            Shot shot = CaptureScreen();
            dark = 0;
            for (int yy = tr.top + 1; yy < tr.bottom - 1; ++yy)
                for (int xx = tr.left + 1; xx < tr.right - 1; ++xx)
                    if (shot.At(xx, yy) == 0)
                        ++dark;
            return dark > 20;
        });
        Report(dark > 20, "text", "caption drawn in black", "%d black pixels", dark);
        SetCursorPos(screen.x + 40, screen.y + 40);
        WaitFor(3000, [&] { return !IsWindow(tip) || !IsWindowVisible(tip); });
        Report(!IsWindow(tip) || !IsWindowVisible(tip), "dismissed", "gone after a diagonal move",
               IsWindow(tip) && IsWindowVisible(tip) ? "still shown" : "gone");
    }
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// Dragging a window's box moves the real window by the box's travel, scaled
// up to screen pixels.
static void CheckBoxDrag()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    float scaleX = (float)client.right / (float)(2 * GetSystemMetrics(SM_CXSCREEN));
    float scaleY = (float)client.bottom / (float)(2 * GetSystemMetrics(SM_CYSCREEN));
    int x = (int)(150 * scaleX), y = (int)(150 * scaleY);  // inside the probe's box
    int travelX = client.right / 4, travelY = 2;
    PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + travelX / 2, y + 1));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + travelX, y + travelY));
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(x + travelX, y + travelY));
    int ex = 100 + (int)((float)travelX / scaleX), ey = 100 + (int)((float)travelY / scaleY);
    WaitFor(2000, [&] {
        POINT p = WindowAt(probe);
        return p.x != 100 || p.y != 100;
    });
    POINT p = WindowAt(probe);
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, %d), give or take a pixel", ex, ey);
    Report(std::abs(p.x - ex) <= 1 && std::abs(p.y - ey) <= 1, "moved", expected, "(%ld, %ld)", p.x,
           p.y);
    CloseProgram(5000);
}

// Dragging the pager's background moves the pager; its place is saved.
static void CheckPagerMove()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RECT before = WindowRectOf(pager), client = {};
    GetClientRect(pager, &client);
    // The middle of cell (1,1): no window has a box there.
    int x = 3 * client.right / 4, y = 3 * client.bottom / 4;
    PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 100, y + 60));
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    WaitFor(2000, [&] { return WindowRectOf(pager).left != before.left; });
    RECT after = WindowRectOf(pager);
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%ld, %ld)", before.left - 100,
                  before.top + 60);
    Report(after.left == before.left - 100 && after.top == before.top + 60 &&
               after.right - after.left == before.right - before.left,
           "moved", expected, "(%ld, %ld)-(%ld, %ld)", after.left, after.top, after.right,
           after.bottom);
    CloseProgram(5000);
    DWORD left = 0, top = 0, type = 0;
    ReadDword("xLeftRelativePosition", &left, &type);
    ReadDword("yTopRelativePosition", &top, &type);
    // Stored rounded up, so that it loads back as the same pixel.
    DWORD wantLeft = (DWORD)((after.left * 2048 + 639) / 640),
          wantTop = (DWORD)((after.top * 2048 + 479) / 480);
    std::snprintf(expected, sizeof expected, "relative left %lu, top %lu", wantLeft, wantTop);
    Report(left == wantLeft && top == wantTop, "saved", expected, "%lu, %lu", left, top);
}

// --- Dragging a maximized window's box -----------------------------------------

static POINT CellCentre(int column, int row)
{
    RECT client = {};
    GetClientRect(PagerWindow(), &client);
    return POINT{(2 * column + 1) * client.right / 4, (2 * row + 1) * client.bottom / 4};
}

static void DragInPager(POINT from, POINT to)
{
    HWND pager = PagerWindow();
    PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

// A maximized window's box dropped over another cell moves the window by
// whole screens; dropped in its own cell, it stays.
static void CheckMaximizedDrag()
{
    ResetSettings();
    HWND window = StageWindow("Maximized probe", 100, 100, 200, 150, true);
    MaximizeStaged(window);
    if (!StartProgram() || !PagerWindow())
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    POINT start = WindowAt(window);
    DragInPager(CellCentre(0, 0), CellCentre(1, 1));
    ExpectWindowAt("to-1-1", window, start.x + sw, start.y + sh, 2000);
    Pump(300);
    POINT inside = CellCentre(1, 1);
    DragInPager(inside, POINT{inside.x + 3, inside.y + 2});
    Pump(600);
    ExpectWindowAt("same-cell", window, start.x + sw, start.y + sh, 100);
    DragInPager(CellCentre(1, 1), CellCentre(1, 0));
    ExpectWindowAt("to-1-0", window, start.x + sw, start.y, 2000);
    Report(IsMaximizedWindow(window), "still-maximized", "the window still maximized",
           IsMaximizedWindow(window) ? "maximized" : "not maximized");
    CloseProgram(5000);
}

// --- A pager move by a double click --------------------------------------------

// A double click starts a pager move that the cursor leaving the pager does
// not end; the release ends it, and the timer runs again afterwards.
static void CheckPagerDoubleClickMove()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    HWND pager = PagerWindow();
    RECT before = WindowRectOf(pager);
    POINT at = CellCentre(1, 1);
    // Far from the pager: a move begun by a single press would end at the
    // next tick.
    SetCursorPos(100, 400);
    Pump(200);
    PostMessageA(pager, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump(700);
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x - 100, at.y + 60));
    WaitFor(2000, [&] { return WindowRectOf(pager).left != before.left; });
    RECT moved = WindowRectOf(pager);
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%ld, %ld)", before.left - 100,
                  before.top + 60);
    Report(moved.left == before.left - 100 && moved.top == before.top + 60, "moved", expected,
           "(%ld, %ld)", moved.left, moved.top);
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PostMessageA(pager, WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 50, at.y + 20));
    Pump(500);
    RECT after = WindowRectOf(pager);
    Report(after.left == moved.left && after.top == moved.top, "released",
           "the pager stays after the release", "(%ld, %ld)", after.left, after.top);
    // The timer runs again: the edge switches.
    bool switched = SlideAlongEdge(GetSystemMetrics(SM_CXSCREEN) - 1, 150, 2000,
                                   [&] { return WindowIsAt(probe, -540, 100); });
    Report(switched, "ticking", "the right edge switches after the release", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// --- The pager's place across restarts ---------------------------------------------

// Moves and resizes the pager from outside (a size change, so that the
// program hears of it) and waits until it is there.
static bool PlacePager(HWND pager, RECT at)
{
    MoveWindow(pager, at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
    return WaitFor(2000, [&] {
        RECT r = WindowRectOf(pager);
        return EqualRect(&r, &at) != 0;
    });
}

// Quits and starts again `times` times; the pager must come back at `at`
// every time.
static void ExpectPagerKept(const char *name, RECT at, int times)
{
    for (int i = 0; i < times; i++) {
        CloseProgram(5000);
        if (!StartProgram() || !PagerWindow())
            return;
        RECT r = WindowRectOf(PagerWindow());
        char what[32], expected[64];
        std::snprintf(what, sizeof what, "%s-%d", name, i + 1);
        std::snprintf(expected, sizeof expected, "(%ld, %ld)-(%ld, %ld)", at.left, at.top, at.right,
                      at.bottom);
        Report(EqualRect(&r, &at) != 0, what, expected, "(%ld, %ld)-(%ld, %ld)", r.left, r.top,
               r.right, r.bottom);
    }
}

// A pager flush against the bottom-right corner, and one at odd pixels, come
// back exactly there at every restart.
static void CheckPagerRestart()
{
    ResetSettings();
    if (!StartProgram() || !PagerWindow())
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT corner = {sw - 90, sh - 70, sw, sh};
    bool placed = PlacePager(PagerWindow(), corner);
    Report(placed, "placed", "the pager moved to the bottom-right corner",
           placed ? "moved" : "not moved");
    if (!placed)
        return;
    CloseProgram(5000);
    DWORD right = 0, bottom = 0, type = 0;
    ReadDword("xRightRelativePosition", &right, &type);
    ReadDword("yBottomRelativePosition", &bottom, &type);
    Report(right == 2048 && bottom == 2048, "edges-stored", "right and bottom stored as 2048",
           "%lu, %lu", right, bottom);
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectPagerKept("corner", corner, 3);
    RECT odd = {101, 51, 304, 148};
    if (!PagerWindow() || !PlacePager(PagerWindow(), odd)) {
        Report(false, "placed-odd", "the pager moved to (101, 51)", "not moved");
        return;
    }
    ExpectPagerKept("odd", odd, 3);
    CloseProgram(5000);
}

// --- A box drag released outside the pager ------------------------------------

// A real drag of a box released beside the pager: the window moves by the
// travel to the pager's edge, the timer runs afterwards (a new foreground
// window is followed).
static void CheckDragReleasedOutside()
{
    ResetSettings();
    if (!StartProgram())
        return;
    CloseProgram(5000);
    StoreLargePager();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    HWND distant = StageWindow("Far window", 800, 100, 200, 150, false);
    SetForegroundWindow(probe);
    if (!StartProgram() || !PagerWindow())
        return;
    RECT client = PagerClientOnScreen();
    int cw = client.right - client.left, ch = client.bottom - client.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    float scaleX = (float)cw / (float)(2 * sw), scaleY = (float)ch / (float)(2 * sh);
    POINT press = {(int)(150 * scaleX), (int)(150 * scaleY)};  // inside the probe's box
    POINT release = {client.right + 40, client.top + press.y + 10};
    PutCursor(client.left + press.x, client.top + press.y);
    MouseInput(client.left + press.x, client.top + press.y, MOUSEEVENTF_LEFTDOWN);
    MouseTo(client.left + press.x + 20, client.top + press.y + 5);
    MouseTo(release.x - 20, release.y);
    MouseTo(release.x, release.y);
    MouseInput(release.x, release.y, MOUSEEVENTF_LEFTUP);
    // Clamped to the last column of the client area; the row as released.
    int travelX = (cw - 1) - press.x, travelY = 10;
    int ex = 100 + (int)((double)travelX / (double)scaleX),
        ey = 100 + (int)((double)travelY / (double)scaleY);
    WaitFor(2000, [&] { return !WindowIsAt(probe, 100, 100); });
    POINT p = WindowAt(probe);
    char expected[80];
    std::snprintf(expected, sizeof expected, "window at (%d, %d), give or take a pixel", ex, ey);
    Report(std::abs(p.x - ex) <= 1 && std::abs(p.y - ey) <= 1, "moved", expected, "(%ld, %ld)", p.x,
           p.y);
    // Activated by the release, it is not followed to where it was dropped.
    WaitFor(1000, [&] { return GetForegroundWindow() == probe; });
    Report(GetForegroundWindow() == probe, "activated", "the dropped window in the foreground",
           "%s", WhichWindow(GetForegroundWindow(), probe, "it", distant, "the distant window"));
    PutCursor(320, 240);
    Pump(800);
    POINT still = WindowAt(probe);
    Report(still.x == p.x && still.y == p.y, "not-followed",
           "the dropped window stays where it landed", "(%ld, %ld)", still.x, still.y);
    SetForegroundWindow(distant);
    ExpectWindowAt("ticking", distant, 160, 100, 3000);
    CloseProgram(5000);
}

// --- The wheel over the pager, and captions in any script ---------------------------

// A turn of the real wheel with the mouse at (x, y): the position goes with it.
static void WheelInput(int x, int y, int delta)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_WHEEL;
    input.mi.dx = (LONG)(((long long)x * 65535 + (sw - 1) / 2) / (sw - 1));
    input.mi.dy = (LONG)(((long long)y * 65535 + (sh - 1) / 2) / (sh - 1));
    input.mi.mouseData = (DWORD)delta;
    SendInput(1, &input, sizeof input);
    Pump(80);
}

// The wheel turned over the pager, the driver's own window in front with the
// focus: Wine sends WM_MOUSEWHEEL to the window under the mouse.
static void CheckPagerWheel()
{
    ResetSettings();
    HWND probe = StageWindow("Wheel probe", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    RECT client = PagerClientOnScreen();
    int x = (client.left + client.right) / 2, y = (client.top + client.bottom) / 2;
    MouseTo(x, y);
    struct Step {
        const char *name;
        int delta;
        int atX, atY;  // where the probe is after it
    };
    // Down (towards the user) is the next quadrant in reading order; past
    // the last one wrapping (on by default) goes round to the first.
    const Step steps[] = {
        {"down-to-1-0", -WHEEL_DELTA, -540, 100},     {"down-to-0-1", -WHEEL_DELTA, 100, -380},
        {"down-to-1-1", -WHEEL_DELTA, -540, -380},    {"wrap-to-0-0", -WHEEL_DELTA, 100, 100},
        {"up-wraps-to-1-1", WHEEL_DELTA, -540, -380}, {"up-to-0-1", WHEEL_DELTA, 100, -380},
    };
    for (const Step &step : steps) {
        WheelInput(x, y, step.delta);
        ExpectWindowAt(step.name, probe, step.atX, step.atY, 2000);
    }
    // A finer wheel: thirds of a notch, a step at the third.
    WheelInput(x, y, -40);
    WheelInput(x, y, -40);
    Pump(500);
    Report(WindowIsAt(probe, 100, -380), "two-thirds", "no step after two thirds of a notch",
           "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    WheelInput(x, y, -40);
    ExpectWindowAt("three-thirds", probe, -540, -380, 2000);
    // The older registered message, as a wheel mouse's own driver posts it.
    UINT roll = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    PostMessageA(PagerWindow(), roll, (WPARAM)(-WHEEL_DELTA), MAKELPARAM(x, y));
    ExpectWindowAt("roll-message", probe, 100, 100, 2000);
    // Without wrapping nothing comes before the first quadrant.
    PostCommand(CMD_WRAPPING);
    Pump(300);
    WheelInput(x, y, WHEEL_DELTA);
    Pump(600);
    Report(WindowIsAt(probe, 100, 100), "no-wrap", "no switch back from (0,0) without wrapping",
           "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    // The wheel over another window is that window's.
    WheelInput(200, 200, -WHEEL_DELTA);
    Pump(600);
    Report(WindowIsAt(probe, 100, 100), "elsewhere", "no switch for the wheel over another window",
           "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    PutCursor(320, 240);
    CloseProgram(5000);
}

// Another process's window titled in Chinese: the tooltip shows the caption
// itself, drawn as TextOutW draws it in the system font, not the question
// marks of its ANSI reading. Wine's system font has no Chinese letters: it
// draws a box for each, and a question mark is no box.
static void CheckTooltipWide()
{
    ResetSettings();
    HWND probe = StageWindow("Wide probe", 100, 100, 300, 200, true);
    const WCHAR caption[] = {0x4E2D, 0x6587, 0x7A97, 0x53E3, ' ', 't', 'i', 't', 'l', 'e', 0};
    const int length = 10;
    SetWindowTextW(probe, caption);
    if (!StartProgram() || !PagerWindow())
        return;
    RECT client = PagerClientOnScreen();
    RECT wr = WindowRectOf(probe);
    int bx = (int)(((wr.left + wr.right) / 2) * (double)(client.right - client.left) /
                   (2 * GetSystemMetrics(SM_CXSCREEN)));
    int by = (int)(((wr.top + wr.bottom) / 2) * (double)(client.bottom - client.top) /
                   (2 * GetSystemMetrics(SM_CYSCREEN)));
    PutCursor(client.left + bx, client.top + by);
    MouseTo(client.left + bx, client.top + by);
    HWND tip = nullptr;
    WaitFor(3000, [&] {
        tip = ProgramWindow(TOOLTIP_CLASS);
        return tip && IsWindowVisible(tip);
    });
    Report(tip && IsWindowVisible(tip), "shown", "a visible \"" TOOLTIP_CLASS "\" window",
           tip ? "one" : "none");
    if (tip && IsWindowVisible(tip)) {
        HDC screen = GetDC(nullptr);
        HGDIOBJ oldFont = SelectObject(screen, GetStockObject(SYSTEM_FONT));
        SIZE extent = {};
        GetTextExtentPoint32W(screen, caption, length, &extent);
        SelectObject(screen, oldFont);
        RECT tr = WindowRectOf(tip);
        Report(tr.right - tr.left == extent.cx + 8, "width", "the wide caption's extent + 8",
               "%ld for an extent of %ld", tr.right - tr.left, extent.cx);
        // The tooltip's client area, and the same drawn here in both readings.
        RECT tc = {};
        GetClientRect(tip, &tc);
        POINT origin = {0, 0};
        ClientToScreen(tip, &origin);
        auto render = [&](bool wide, Shot &shot) {
            HDC memory = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, tc.right, tc.bottom);
            HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
            SelectObject(memory, GetStockObject(SYSTEM_FONT));
            FillRect(memory, &tc, (HBRUSH)GetStockObject(WHITE_BRUSH));
            if (wide)
                TextOutW(memory, 4, 0, caption, length);
            else
                TextOutA(memory, 4, 0, "???? title", length);
            CaptureArea(memory, 0, 0, tc.right, tc.bottom, shot);
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(memory);
        };
        Shot wideShot, ansiShot, seen;
        render(true, wideShot);
        render(false, ansiShot);
        auto differing = [](const Shot &a, const Shot &b) {
            int n = 0;
            for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
                n += a.pixels[i] != b.pixels[i];
            return n;
        };
        // The text comes just after the window is shown.
        WaitFor(3000, [&] {
            CaptureArea(screen, origin.x, origin.y, tc.right, tc.bottom, seen);
            return differing(seen, wideShot) == 0;
        });
        Report(differing(seen, wideShot) == 0, "drawn-wide",
               "the tooltip as TextOutW draws the caption", "%d pixels differ",
               differing(seen, wideShot));
        Report(differing(seen, ansiShot) > 20, "not-question-marks",
               "unlike the question marks of \"???? title\"", "%d pixels differ",
               differing(seen, ansiShot));
        ReleaseDC(nullptr, screen);
    }
    PutCursor(320, 240);
    CloseProgram(5000);
}
